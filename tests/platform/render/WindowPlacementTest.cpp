#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/WindowPlacement.h"

namespace {

using Area = WindowPlacement::Area;
using Display = WindowPlacement::Display;

Display Screen(int x, int y, int w, int h) { return {{x, y, w, h}, {x, y, w, h}}; }

// The first window on displays of every kind: 9 : 16, about 85 % of the usable height, centred
// in the usable part; never below 360 x 640 nor larger than the display.
TEST(WindowPlacement, FirstStartIsTheLargestPortraitThatFitsMostOfTheUsableHeight) {
  struct Case {
    const char* what;
    Display display;
    Area expected;
  };
  const std::vector<Case> cases = {
      {"900 x 1500 portrait screen", Screen(0, 0, 900, 1500), {91, 112, 717, 1275}},
      {"full HD landscape", Screen(0, 0, 1920, 1080), {702, 81, 516, 918}},
      {"a panel at the top takes 40 pixels", {{0, 0, 1920, 1080}, {0, 40, 1920, 1040}}, {711, 118, 497, 884}},
      {"second display to the right", Screen(1920, 0, 2560, 1440), {2856, 108, 688, 1224}},
      // 85 % of 700 is 595: too small, so the minimum, centred on the whole display.
      {"small laptop screen", {{0, 0, 1366, 768}, {0, 0, 1366, 700}}, {503, 30, 360, 640}},
      // Narrower than 9 : 16 of its height: the width decides.
      {"narrow and tall", Screen(0, 0, 400, 1500), {0, 394, 400, 711}},
      {"narrow usable part", {{0, 0, 1000, 2000}, {0, 0, 450, 2000}}, {0, 600, 450, 800}},
      // Smaller than the minimum everywhere: the largest 9 : 16 window the display has.
      {"tiny display", Screen(0, 0, 320, 480), {25, 0, 270, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement p = WindowPlacement::FirstStart(c.display);
    EXPECT_EQ(p.window, c.expected);
    EXPECT_FALSE(p.fullScreen);
    EXPECT_LE(p.window.width, c.display.bounds.width);
    EXPECT_LE(p.window.height, c.display.bounds.height);
    // Portrait, 9 : 16 to the pixel.
    EXPECT_NEAR(p.window.width * 16.0 / p.window.height, 9.0, 16.0 / p.window.height);
  }
}

// A display that reports nothing still gives a window SDL can open.
TEST(WindowPlacement, FirstStartWithoutADisplayIsTheMinimum) {
  const WindowPlacement p = WindowPlacement::FirstStart(Display{});
  EXPECT_EQ(p.window.width, 360);
  EXPECT_EQ(p.window.height, 640);
}

TEST(WindowPlacement, RestoresAPlaceThatStillFitsItsDisplay) {
  const std::vector<Display> displays = {Screen(0, 0, 1920, 1080), Screen(1920, 0, 2560, 1440)};
  struct Case {
    const char* what;
    WindowPlacement stored;
  };
  const std::vector<Case> cases = {
      {"first display", {{100, 50, 500, 900}, false}},
      {"second display, full screen", {{2500, 100, 700, 1240}, true}},
      // Half off the edge is still where the player put it: its middle is on the display.
      {"partly off the left edge", {{-200, 100, 500, 900}, false}},
      {"as large as the display", {{0, 0, 1920, 1080}, false}},
      {"wider than 9 : 16", {{300, 100, 1200, 800}, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    const auto p = WindowPlacement::Restore(c.stored, displays, why);
    ASSERT_TRUE(p.has_value()) << why;
    EXPECT_EQ(*p, c.stored);
  }
}

TEST(WindowPlacement, RefusesAPlaceThatNoLongerFits) {
  const std::vector<Display> displays = {Screen(0, 0, 900, 1500)};
  struct Case {
    const char* what;
    Area window;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"on a display that is gone", {1200, 100, 717, 1275}, "the display it was on is gone"},
      {"above every display", {100, -3000, 400, 700}, "the display it was on is gone"},
      {"larger than the display", {0, 0, 900, 1600}, "larger than its display"},
      {"below the smallest window", {0, 0, 200, 300}, "smaller than 360 x 640"},
      {"no size", {10, 10, 0, 700}, "its size is 0 x 700"},
      {"negative size", {10, 10, 400, -700}, "its size is 400 x -700"},
      // Sums near the int limit must not wrap round onto the display.
      {"at the far end of int", {2147483000, 2147483000, 1000000, 1000000}, "the display it was on is gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(WindowPlacement::Restore({c.window, false}, displays, why).has_value());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  std::string why;
  EXPECT_FALSE(WindowPlacement::Restore({{0, 0, 400, 700}, false}, {}, why).has_value()) << "no display at all";
}

TEST(WindowPlacement, TextKeepsEveryField) {
  for (const WindowPlacement& p : {WindowPlacement{{-1920, 35, 717, 1275}, false}, WindowPlacement{{2500, 0, 720, 1280}, true}}) {
    std::string why;
    const auto back = WindowPlacement::FromText(p.ToText(), why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(*back, p);
  }
}

// A damaged or hand-edited file is not a place; it says what is wrong with it, in one line.
TEST(WindowPlacement, TextThatIsNoPlaceIsRefused) {
  struct Case {
    const char* text;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"", "window place"},
      {"{\"x\": 1, \"y\": 2, \"width\": 400", "window place"},
      {"[1, 2, 400, 700]", "not a JSON object"},
      {"{\"y\": 2, \"width\": 400, \"height\": 700}", "\"x\" is not a whole number"},
      {"{\"x\": 1.5, \"y\": 2, \"width\": 400, \"height\": 700}", "\"x\" is not a whole number"},
      {"{\"x\": \"1\", \"y\": 2, \"width\": 400, \"height\": 700}", "\"x\" is not a whole number"},
      {"{\"x\": 1, \"y\": 2, \"width\": 99999999999, \"height\": 700}", "\"width\" is out of range"},
      {"{\"x\": -9223372036854775808, \"y\": 2, \"width\": 400, \"height\": 700}", "\"x\" is out of range"},
      {"{\"x\": 1, \"y\": 18446744073709551615, \"width\": 400, \"height\": 700}", "\"y\" is out of range"},
      {"{\"x\": 1, \"y\": 2, \"width\": 400, \"height\": 700, \"fullScreen\": 1}", "\"fullScreen\" is not true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string why;
    EXPECT_FALSE(WindowPlacement::FromText(c.text, why).has_value());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  }
  // Nested thousands deep: refused by the bounded reader, not walked.
  std::string deep(5000, '[');
  std::string why;
  EXPECT_FALSE(WindowPlacement::FromText(deep, why).has_value());
  // Without the full-screen mark: a window.
  const auto plain = WindowPlacement::FromText("{\"x\": 1, \"y\": 2, \"width\": 400, \"height\": 700}", why);
  ASSERT_TRUE(plain.has_value()) << why;
  EXPECT_FALSE(plain->fullScreen);
}

}  // namespace
