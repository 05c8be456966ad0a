#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

// The room's countdown object: it asks for the server time shortly after the room starts, when
// the device has a network, and formats remaining times.
class TimeEvent : public Component {
public:
  // --- authored ---
  std::string EventStartTime = "00:00:00";  // hours:minutes:seconds
  double EventStartTimeSpan = 0.0;          // seconds, read from EventStartTime on the first frame

  // Reads the start time, makes sure the room's time manager is found, then starts the fetch,
  // or notes "Disconnected" and does nothing more in this room.
  void Start() override;
  // Half a second, the server time, two seconds.
  Routine CheckTime();
  // `x` milliseconds as "HH:MM:SS", the hours within a day (days are not shown).
  static std::string GetRemainingTime(double x);
};
