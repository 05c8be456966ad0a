/*
 * Checks how a ScrollView moves its content rectangle within a window: clamping at the ends,
 * listener calls, scrolling axes and normalized positions. MakeList builds the canvas, window,
 * viewport and content and records what listeners are told in `heard`. The tests then move the
 * content either through the scroll view, which clamps and notifies at once, or straight on the
 * rectangle, which does neither until a frame runs. Content y grows as the list goes down, while
 * content x goes negative as it goes right.
 */
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/UiTestRoom.h"

// A 600 x 400 window on a content of `content` size anchored at the window's top-left.
class UiScrollView : public UiTestRoom {
protected:
  // The list belongs to the current room, so a loop that calls LoadRoomNow has to make a new one
  // for each case. No frame is run here; a test that depends on per-frame work runs its own.
  ScrollView& MakeList(Vec2 contentSize) {
    GameObject& canvas = MakeCanvas();
    GameObject& window = CurrentRoom().CreateObject("List", &canvas);
    Place(window, {60, 200, 600, 400});
    ScrollView& scroll = window.AddComponent<ScrollView>();
    GameObject& viewport = CurrentRoom().CreateObject("Viewport", &window);
    RectTransform& v = viewport.AddComponent<RectTransform>();
    // Anchored to opposite corners, the viewport takes the window's 600 x 400 and follows its
    // size.
    v.SetAnchors({0, 0}, {1, 1});
    GameObject& content = CurrentRoom().CreateObject("Content", &viewport);
    Place(content, {0, 0, contentSize.x, contentSize.y});
    scroll.SetViewport(&v);
    scroll.SetContent(content.GetRectTransform());
    scroll.AddListener([this](Vec2 normalized) { heard.push_back(normalized); });
    return scroll;
  }

  // Normalized positions in the order they were heard. Loading a room does not empty it, so tests
  // that count calls clear it first or start fresh.
  std::vector<Vec2> heard;
};

TEST_F(UiScrollView, ScrollByStaysWithinTheContent) {
  struct Case {
    const char* name;
    float contentHeight;
    float start;
    float delta;
    float end;
  };
  const Case cases[] = {
      {"down a little", 1000, 0, 100, 100},      {"down past the end", 1000, 100, 5000, 600},
      {"up past the top", 1000, 300, -5000, 0}, {"back up a little", 1000, 600, -50, 550},
      {"shorter than the window", 300, 0, 50, 0}, {"exactly the window", 400, 0, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    ScrollView& scroll = MakeList({600, c.contentHeight});
    // The start is set on the rectangle itself, so only ScrollBy is under test. For "down past the
    // end", 100 + 5000 is cut to 1000 - 400 = 600.
    scroll.Content()->SetAnchoredPosition({0, c.start});
    scroll.ScrollBy({0, c.delta});
    EXPECT_FLOAT_EQ(c.end, scroll.ContentPosition().y);
  }
}

TEST_F(UiScrollView, ListenersHearOnlyMovesThatHappen) {
  ScrollView& scroll = MakeList({600, 1000});
  scroll.ScrollBy({0, -10});  // already at the top
  scroll.SetContentPosition({0, 0});
  // Moving the rectangle directly tells nobody, but the next ScrollBy counts from here: 60 + 90 =
  // 150.
  scroll.Content()->SetAnchoredPosition({0, 60});  // the list code moving content itself
  EXPECT_TRUE(heard.empty());

  scroll.ScrollBy({0, 90});
  scroll.ScrollBy({0, 5000});
  scroll.ScrollBy({0, 1});  // at the end already
  scroll.SetContentPosition({0, 300});
  ASSERT_EQ(3u, heard.size());
  // Normalized y is 1 at the top and 0 at the bottom, so 150 of the 600 to scroll reads as 0.75.
  EXPECT_FLOAT_EQ(1.0f - 150.0f / 600.0f, heard[0].y);
  EXPECT_EQ((Vec2{0, 0}), heard[1]) << "the bottom end";
  EXPECT_FLOAT_EQ(0.5f, heard[2].y);
}

TEST_F(UiScrollView, OnlyTheEnabledAxesMove) {
  ScrollView& scroll = MakeList({1000, 1000});
  scroll.ScrollBy({-100, 100});
  EXPECT_EQ((Vec2{0, 100}), scroll.ContentPosition()) << "vertical only by default";

  scroll.SetVertical(false);
  scroll.SetHorizontal(true);
  scroll.ScrollBy({-150, 100});
  // The x range is 400 - the extra width of the content - and runs from 0 to -400, so -150 - 1000
  // stops at -400. The y of 100 stays because vertical scrolling is now off.
  scroll.ScrollBy({-1000, 0});
  EXPECT_EQ((Vec2{-400, 100}), scroll.ContentPosition()) << "sideways up to the right end";
  scroll.ScrollBy({5000, 0});
  EXPECT_EQ((Vec2{0, 100}), scroll.ContentPosition());
  heard.clear();
  // x is already 0 and y is fixed, so nothing moves even though the y asked for differs from the
  // current 100.
  scroll.SetContentPosition({0, 500});
  EXPECT_TRUE(heard.empty()) << "a move along a fixed axis is no move";
}

TEST_F(UiScrollView, NormalizedPositionRunsFromTopLeftToBottomRight) {
  ScrollView& scroll = MakeList({1000, 1000});
  scroll.SetHorizontal(true);
  EXPECT_EQ((Vec2{0, 1}), scroll.NormalizedPosition());
  scroll.SetNormalizedPosition({0.25f, 0.5f});
  // x is -0.25 * 400 = -100, and y is (1 - 0.5) * 600 = 300, since normalized y counts from the
  // bottom.
  EXPECT_EQ((Vec2{-100, 300}), scroll.ContentPosition());
  EXPECT_EQ((Vec2{0.25f, 0.5f}), scroll.NormalizedPosition());
  scroll.SetNormalizedPosition({1, 0});
  EXPECT_EQ((Vec2{-400, 600}), scroll.ContentPosition());

  engine.LoadRoomNow(0);
  ScrollView& shortList = MakeList({600, 100});
  // With 100 of content in a 400 window the range is zero, so the position cannot come from a
  // division and the start is reported instead.
  EXPECT_EQ((Vec2{0, 1}), shortList.NormalizedPosition()) << "nothing to scroll reads as the start";
}

TEST_F(UiScrollView, APositionSetPastEitherEndLandsOnThatEnd) {
  struct Case {
    const char* name;
    Vec2 content;
    Vec2 asked;
    Vec2 landed;
  };
  // The window is 600 x 400: a 600 x 1000 content scrolls 600 down, a 1000-wide one 400 across.
  const Case cases[] = {
      {"past the bottom", {600, 1000}, {0, 4820}, {0, 600}},
      {"above the top", {600, 1000}, {0, -75}, {0, 0}},
      {"within", {600, 1000}, {0, 250}, {0, 250}},
      {"shorter than the window", {600, 300}, {0, 120}, {0, 0}},
      {"past the right end", {1000, 1000}, {-900, 0}, {-400, 0}},
      {"left of the start", {1000, 1000}, {30, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    ScrollView& scroll = MakeList(c.content);
    scroll.SetHorizontal(true);
    scroll.SetContentPosition(c.asked);
    EXPECT_EQ(c.landed, scroll.ContentPosition());
    // Clamping the asked position by itself has to agree with where the setter put the content.
    EXPECT_EQ(c.landed, scroll.ClampToRange(c.asked));
  }
}

TEST_F(UiScrollView, ClampingLeavesAnAxisThatDoesNotScrollAlone) {
  ScrollView& scroll = MakeList({600, 1000});
  // Vertical only: whatever x the list's layout gives its content stays.
  EXPECT_EQ((Vec2{-900, 600}), scroll.ClampToRange({-900, 5000}));
}

TEST_F(UiScrollView, AContentThatShrinksIsBroughtBackWithinItsNewEnd) {
  ScrollView& scroll = MakeList({600, 2000});
  // The end is 2000 - 400 = 1600 here, so 1500 is within range. It only falls outside once the
  // content shrinks to 1000 and the end becomes 600.
  scroll.SetContentPosition({0, 1500});
  heard.clear();
  scroll.SetContentSize({600, 1000});
  EXPECT_EQ((Vec2{0, 600}), scroll.ContentPosition()) << "at once, through the scroll view";
  ASSERT_EQ(1u, heard.size()) << "the list hears that its rows moved";
  EXPECT_EQ((Vec2{0, 0}), heard[0]);
  scroll.SetContentSize({600, 3000});
  EXPECT_EQ((Vec2{0, 600}), scroll.ContentPosition()) << "growing moves nothing";
  EXPECT_EQ(1u, heard.size());
}

TEST_F(UiScrollView, AContentLeftOutsideItsRangeComesBackOnTheNextFrame) {
  // Sizes and positions set straight on the rectangles, as layout code may do.
  ScrollView& scroll = MakeList({600, 2000});
  // Gets the list's first frame over before the rectangles are changed, so the next one shows an
  // ordinary per-frame correction.
  Frame();
  scroll.Content()->SetAnchoredPosition({0, 1500});
  scroll.Content()->SetSize({600, 1000});
  // The content now sits 900 past its new end of 600, and stays there unheard until the frame
  // brings it back with a single call.
  EXPECT_TRUE(heard.empty());
  Frame();
  EXPECT_EQ((Vec2{0, 600}), scroll.ContentPosition());
  ASSERT_EQ(1u, heard.size());
  scroll.Content()->SetAnchoredPosition({0, -40});
  Frame();
  EXPECT_EQ((Vec2{0, 0}), scroll.ContentPosition());
  // A window grown taller than its content leaves nothing to scroll.
  scroll.Content()->SetAnchoredPosition({0, 300});
  // The size delta is added to the stretched height: 400 + 800 = 1200, more than the content's
  // 1000, so the only position left is 0.
  scroll.Viewport()->SetSizeDelta({0, 800});
  Frame();
  EXPECT_EQ((Vec2{0, 0}), scroll.ContentPosition());
}
