/*
 * Draws from generators with fixed seeds, so every run sees the same values, and checks
 * repeatability, the bounds of both Range forms and the shape of generated ids.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/runtime/Random.h"

TEST(Random, ASeedReplaysTheSameDraws) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs = differs || x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int x = r.Range(-2, 3);
    ASSERT_GE(x, -2);
    ASSERT_LT(x, 3);
    seen.insert(x);
  }
  // With 2000 draws over -2, -1, 0, 1 and 2, a missing value would point to a wrong bound.
  EXPECT_EQ(seen.size(), 5u);  // every value of the range turns up
  EXPECT_EQ(r.Range(5, 5), 5);  // an empty range gives its lower end
  EXPECT_EQ(r.Range(5, 1), 5);
  // The widest range does not overflow.
  const int32_t wide = r.Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatRangesIncludeBothEnds) {
  Random r(9);
  // Both start outside the range, so the first draw replaces them.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 5000; ++i) {
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  // Some 25 of 5000 even draws should fall within 0.01 of each end, so reaching this close is
  // expected.
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 0.99f);
}

TEST(Random, GuidsAreVersionFourLowerCaseHex) {
  Random r(1);
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  const std::string g = r.NewGuid();
  EXPECT_TRUE(std::regex_match(g, form)) << g;
  EXPECT_NE(g, r.NewGuid());
}
