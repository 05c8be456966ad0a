#include <gtest/gtest.h>

#include <optional>

#include "persistence/TimeEvent.h"
#include "platform/time/TimeSpanText.h"

// Milliseconds as hours within the day, minutes and seconds, two digits each at least.
TEST(TimeEventRemaining, FormatsHoursMinutesSecondsWithinADay) {
  struct Case {
    double ms;
    const char* text;
  };
  const Case cases[] = {
      {3723000, "01:02:03"},  {90061000, "01:01:01"},  // a whole day is not shown
      {0, "00:00:00"},        {59999, "00:00:59"},     {86399999, "23:59:59"},
      {86400000, "00:00:00"}, {36000000.7, "10:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeEvent::GetRemainingTime(c.ms), c.text) << c.ms;
}

TEST(TimeSpanText, ReadsTheInvariantForms) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  };
  const Case cases[] = {
      {"00:00:00", 0.0},       {"01:02:03", 3723.0},    {"1:2:3", 3723.0},       {"23:59:59", 86399.0},
      {"10:30", 37800.0},      {"2", 172800.0},         {"1.02:03:04", 93784.0}, {"-00:00:30", -30.0},
      {"00:00:01.5", 1.5},     {" 12:00:00 ", 43200.0},
      // Out of range or of another shape.
      {"24:00:00", std::nullopt}, {"00:60:00", std::nullopt}, {"00:00:60", std::nullopt},
      {"", std::nullopt},         {"12", 1036800.0},          {"1:2:3:4", std::nullopt},
      {"ab:cd:ef", std::nullopt}, {"10:", std::nullopt},      {"00:00:00.12345678", std::nullopt},
      {"-", std::nullopt},        {"1.2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> got = TimeSpanText::Parse(c.text);
    ASSERT_EQ(got.has_value(), c.seconds.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.seconds);
    }
  }
}

// The room's authored start time is a span the parser takes.
TEST(TimeSpanText, TheAuthoredStartTimeReads) { EXPECT_TRUE(TimeSpanText::Parse(TimeEvent{}.EventStartTime)); }
