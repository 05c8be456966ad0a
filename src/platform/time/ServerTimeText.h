#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DeviceClock.h"

// The server's date-and-time text, read and written the way the device's culture does. The
// desktop game uses the invariant culture (the one its stored numbers use too): it reads the
// common forms a server sends, ISO dates ("2026-12-23 10:00:00", "2026-12-23T10:00:00+09:00"),
// month/day/year ("12/23/2026 10:00:00") and the HTTP date ("Wed, 23 Dec 2026 10:00:00 GMT"),
// and writes "12/23/2026 19:00:00".
class ServerTimeText {
public:
  // The instant `text` names; a text without an offset is UTC. Blanks around it are allowed.
  static std::optional<DeviceClock::TimePoint> Parse(std::string_view text);
  // `utc` on the wall clock of the zone `zoneName` (UTC when the database lacks it), as a time
  // point whose count is the local wall-clock time.
  static DeviceClock::TimePoint ToLocal(DeviceClock::TimePoint utc, const std::string& zoneName);
  // The general form of a wall-clock time: short date, a blank, long time.
  static std::string GeneralForm(DeviceClock::TimePoint wallClock);
};
