#include "platform/time/ServerTimeText.h"

#include <gtest/gtest.h>

#include "platform/time/DateTimeText.h"
#include "platform/time/LocalTime.h"
#include "platform/time/SimulatedClock.h"

namespace {

// What a server may answer, and the instant it names (null: refused). The clock holds
// nanoseconds since 1970, from 1677 to 2262: a reply beyond them is refused, not wrapped round.
TEST(ServerTimeText, ReadsTheFormsServersSendAndRefusesWhatTheClockCannotHold) {
  struct Case {
    const char* reply;
    const char* iso;
  };
  const Case cases[] = {
      {"2026-12-23 10:00:00", "2026-12-23T10:00:00Z"},
      {"2026-12-23T10:00:00+09:00", "2026-12-23T01:00:00Z"},
      {"2026-12-23T10:00:00.1234567Z", "2026-12-23T10:00:00Z"},
      {"12/23/2026 10:00:00 PM", "2026-12-23T22:00:00Z"},
      {"Wed, 23 Dec 2026 10:00:00 GMT", "2026-12-23T10:00:00Z"},
      {"  2026-12-23\r\n", "2026-12-23T00:00:00Z"},
      {"2261-12-31 23:59:59", "2261-12-31T23:59:59Z"},
      {"1678-01-01 00:00:00", "1678-01-01T00:00:00Z"},
      {"2262-05-01 00:00:00", nullptr},
      {"12/23/2954 10:00:00", nullptr},
      {"1600-01-01", nullptr},
      {"26-9-01", nullptr},
      // Seconds that are not digits.
      {"2026-12-23 10:00:x", nullptr},
      {"2026-12-23 10:00:", nullptr},
      {"2026-12-23T10:00:00+09:", nullptr},
      {"2026/12/23 0:00:666666666666", nullptr},
      {"2026-12-23 10:00:000", nullptr},
      // Offsets: a sign is followed by the hours, two digits.
      {"2026-12-23T10:00:00-05:00", "2026-12-23T15:00:00Z"},
      {"2026-12-23T10:00:00-0500", "2026-12-23T15:00:00Z"},
      {"2026-12-23T10:00:00-", nullptr},
      {"2026-12-23T10:00:00-5x", nullptr},
      {"2026-12-23T10:00:20.013-\xd9\xcd" "2Z", nullptr},
      {"<html>502 Bad Gateway</html>", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto at = ServerTimeText::Parse(c.reply);
    if (!c.iso) {
      EXPECT_FALSE(at.has_value()) << c.reply << " read as " << (at ? DateTimeText::FormatIsoUtc(*at) : "");
    } else {
      ASSERT_TRUE(at.has_value()) << c.reply;
      EXPECT_EQ(DateTimeText::FormatIsoUtc(*at), c.iso) << c.reply;
    }
  }
}

TEST(ServerTimeText, TheGeneralFormReadsBack) {
  const auto at = ServerTimeText::Parse("2026-12-23T10:00:00.75Z");
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(ServerTimeText::GeneralForm(*at), "12/23/2026 10:00:00");
  EXPECT_EQ(ServerTimeText::Parse(ServerTimeText::GeneralForm(*at)), std::chrono::floor<std::chrono::seconds>(*at));
}

// A time before 1970 is a negative count; cutting its fraction toward zero would move it forward
// into the next second, and at midnight into the next day (1969-12-31 23:59:59.5 shown as
// 1970-01-01 00:00:00). Every written form rounds down.
TEST(ServerTimeText, TimesBefore1970RoundDownToTheirOwnSecondAndDay) {
  struct Case {
    const char* reply;
    const char* iso;
    const char* general;
  };
  const Case cases[] = {
      {"1969-12-31T23:59:59.5Z", "1969-12-31T23:59:59Z", "12/31/1969 23:59:59"},
      {"1969-12-31 23:59:59.999", "1969-12-31T23:59:59Z", "12/31/1969 23:59:59"},
      {"1969-07-20T20:17:40.25Z", "1969-07-20T20:17:40Z", "07/20/1969 20:17:40"},
      {"1900-01-01T00:00:00.1Z", "1900-01-01T00:00:00Z", "01/01/1900 00:00:00"},
      {"1970-01-01T00:00:00.5Z", "1970-01-01T00:00:00Z", "01/01/1970 00:00:00"},
  };
  for (const Case& c : cases) {
    const auto at = ServerTimeText::Parse(c.reply);
    ASSERT_TRUE(at.has_value()) << c.reply;
    EXPECT_EQ(DateTimeText::FormatIsoUtc(*at), c.iso) << c.reply;
    EXPECT_EQ(ServerTimeText::GeneralForm(*at), c.general) << c.reply;
    EXPECT_EQ(ServerTimeText::GeneralForm(ServerTimeText::ToLocal(*at, "UTC")), c.general) << c.reply;

    SimulatedClock clock;
    clock.Set(*at);
    EXPECT_EQ(LocalTime::Format(clock), std::string(c.iso).substr(0, 10) + " " + std::string(c.iso).substr(11, 8))
        << c.reply;
  }
}

}  // namespace
