/*
 * Checks the simulated clock's arithmetic and the reading of ISO times, partly through each other:
 * a parsed time sets the clock, and the clock's time is formatted to compare it.
 */
#include <gtest/gtest.h>

#include "platform/time/DateTimeText.h"
#include "platform/time/SimulatedClock.h"

TEST(SimulatedClock, StartsAtTheNewYearAndCountsFramesExactly) {
  SimulatedClock c;
  EXPECT_EQ(DateTimeText::FormatIsoUtc(c.UtcNow()), "2026-01-01T00:00:00Z");
  // A day of frames at 60 a second lands exactly on the next day: no drift from 1/60 steps.
  c.AdvanceFrames(60LL * 86400);
  // 1767225600 is the Unix time of 2026-01-01T00:00:00Z; one day of 86400 seconds is added and the
  // sum turned into nanoseconds.
  EXPECT_EQ(c.UtcNow().time_since_epoch().count(), (1767225600LL + 86400) * 1000000000LL);
  c.AdvanceFrames(1);
  // A frame is 1000000000 / 60 = 16666666.67 ns, and the fraction is cut off, not rounded up.
  EXPECT_EQ(c.UtcNow().time_since_epoch().count() % 1000000000LL, 16666666);
}

TEST(SimulatedClock, SetAndMoveWithoutFrames) {
  SimulatedClock c;
  c.Set(*DateTimeText::ParseIsoUtc("2026-12-23T10:00:00Z"));
  c.Advance(-3600.5);
  // 10:00:00 less 3600.5 s is 08:59:59.5; the format drops the half second.
  EXPECT_EQ(DateTimeText::FormatIsoUtc(c.UtcNow()), "2026-12-23T08:59:59Z");
  EXPECT_NEAR(c.UnixSeconds(), 1798020000.0 - 3600.5, 1e-3);
}

TEST(DateTimeText, ReadsTheFormsScriptsUse) {
  struct Case {
    const char* text;
    const char* iso;  // null: refused
  };
  // The form without seconds needs the T, single digits pass for month, day, hour and minute, and
  // a fraction may have one to nine digits. The literal with \xb0 is split in two so that the 0
  // after it is not read as part of the hex escape.
  const Case cases[] = {{"2026-12-23T10:00:00Z", "2026-12-23T10:00:00Z"},
                        {"2026-12-23T10:00:00", "2026-12-23T10:00:00Z"},
                        {"2026-12-23T10:00Z", "2026-12-23T10:00:00Z"},
                        {"2026-12-23", "2026-12-23T00:00:00Z"},
                        {"2026-12-23T10:00:00.5Z", "2026-12-23T10:00:00Z"},
                        {"2026-13-01T00:00:00Z", nullptr},
                        {"yesterday", nullptr},
                        {"2026-12-23T10:00:00Z trailing", nullptr},
                        // The clock holds nanoseconds since 1970: from 1677 to 2262.
                        {"2261-12-31T23:59:59Z", "2261-12-31T23:59:59Z"},
                        {"1678-01-01", "1678-01-01T00:00:00Z"},
                        {"2954-12-23T10:00:00Z", nullptr},
                        {"1600-01-01", nullptr},
                        {"-0044-03-15", nullptr},
                        {"226-01-01", nullptr},
                        // Seconds that are not digits, and forms half there.
                        {"2026-12-23T10:00:\xb0" "0Z", nullptr},
                        {"2026-12-23T10:00:x", nullptr},
                        {"2026-12-23T10:00:", nullptr},
                        {"2026-12-23T10:00:00.", nullptr},
                        {"2026-12-23 10:00", nullptr},
                        {"2026-12-23 10:00:00", "2026-12-23T10:00:00Z"},
                        {"2026-12-23T10:00:00.123456789Z", "2026-12-23T10:00:00Z"},
                        {"2026-12-23T10:00:00.1234567890Z", nullptr},
                        {"2026-1-5T9:7", "2026-01-05T09:07:00Z"},
                        {"", nullptr}};
  for (const Case& c : cases) {
    auto t = DateTimeText::ParseIsoUtc(c.text);
    if (!c.iso) {
      EXPECT_FALSE(t.has_value()) << c.text;
    } else {
      ASSERT_TRUE(t.has_value()) << c.text;
      EXPECT_EQ(DateTimeText::FormatIsoUtc(*t), c.iso) << c.text;
    }
  }
}
