#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// The device's clock: the current UTC time and the local time zone the player lives in.
class DeviceClock {
public:
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, std::chrono::nanoseconds>;
  virtual ~DeviceClock() = default;
  virtual TimePoint UtcNow() const = 0;
  // IANA name of the device's time zone ("UTC", "Asia/Seoul").
  virtual const std::string& TimeZoneName() const = 0;
  // Seconds since the Unix epoch, for code that keeps times as numbers.
  double UnixSeconds() const;
};
