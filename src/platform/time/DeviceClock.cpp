/*
 * Turns the clock's nanosecond count into fractional seconds.
 */
#include "platform/time/DeviceClock.h"

double DeviceClock::UnixSeconds() const {
  return std::chrono::duration<double>(UtcNow().time_since_epoch()).count();
}
