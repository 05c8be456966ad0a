#include <gtest/gtest.h>

#include "events/Roulette.h"

// The segment rule: the second row only while a marker is under the flapper and the flapper
// leans back (z at or below 0); the first row with a forward lean or with no marker under it
// (the last segment seen); nothing for a segment the flapper never saw.
TEST(RoulettePrize, SegmentRuleForEveryContactCase) {
  struct Case {
    int segment;
    bool contact;
    float z;
    int gems;
  };
  const Case cases[] = {
      {4, true, 0.2f, 50},    {4, true, -0.2f, 15},  {4, true, 0.0f, 15},   {4, false, -0.2f, 50},
      {4, false, 0.2f, 50},   {0, true, -0.1f, 5},   {0, true, 0.1f, 100},  {1, true, -0.1f, 100},
      {6, false, 0.0f, 5},    {6, true, -0.3f, 10},  {5, true, -0.3f, 50},  {-1, false, 0.0f, 0},
      {-1, true, -0.2f, 0},   {7, true, 0.2f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "segment " << c.segment << " contact " << c.contact << " z " << c.z);
    EXPECT_EQ(Roulette::PrizeGems(c.segment, c.contact, c.z), c.gems);
  }
}

// Leaning back over the segment before pays that segment's first-row prize: the second row is
// the first shifted by one, which is what keeps the wheel's picture and its payout in step.
TEST(RoulettePrize, SecondRowIsTheSegmentBefore) {
  for (int s = 0; s < Roulette::kSegments; ++s)
    EXPECT_EQ(Roulette::kSecondRow[s], Roulette::kFirstRow[(s + Roulette::kSegments - 1) % Roulette::kSegments]) << s;
}
