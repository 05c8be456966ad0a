#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/UiTestRoom.h"

// A 600 x 400 window on a content of `content` size anchored at the window's top-left.
class UiScrollView : public UiTestRoom {
protected:
  ScrollView& MakeList(Vec2 contentSize) {
    GameObject& canvas = MakeCanvas();
    GameObject& window = CurrentRoom().CreateObject("List", &canvas);
    Place(window, {60, 200, 600, 400});
    ScrollView& scroll = window.AddComponent<ScrollView>();
    GameObject& viewport = CurrentRoom().CreateObject("Viewport", &window);
    RectTransform& v = viewport.AddComponent<RectTransform>();
    v.SetAnchors({0, 0}, {1, 1});
    GameObject& content = CurrentRoom().CreateObject("Content", &viewport);
    Place(content, {0, 0, contentSize.x, contentSize.y});
    scroll.SetViewport(&v);
    scroll.SetContent(content.GetRectTransform());
    scroll.AddListener([this](Vec2 normalized) { heard.push_back(normalized); });
    return scroll;
  }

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
    scroll.Content()->SetAnchoredPosition({0, c.start});
    scroll.ScrollBy({0, c.delta});
    EXPECT_FLOAT_EQ(c.end, scroll.ContentPosition().y);
  }
}

TEST_F(UiScrollView, ListenersHearOnlyMovesThatHappen) {
  ScrollView& scroll = MakeList({600, 1000});
  scroll.ScrollBy({0, -10});  // already at the top
  scroll.SetContentPosition({0, 0});
  scroll.Content()->SetAnchoredPosition({0, 60});  // the list code moving content itself
  EXPECT_TRUE(heard.empty());

  scroll.ScrollBy({0, 90});
  scroll.ScrollBy({0, 5000});
  scroll.ScrollBy({0, 1});  // at the end already
  scroll.SetContentPosition({0, 300});
  ASSERT_EQ(3u, heard.size());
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
  scroll.ScrollBy({-1000, 0});
  EXPECT_EQ((Vec2{-400, 100}), scroll.ContentPosition()) << "sideways up to the right end";
  scroll.ScrollBy({5000, 0});
  EXPECT_EQ((Vec2{0, 100}), scroll.ContentPosition());
  heard.clear();
  scroll.SetContentPosition({0, 500});
  EXPECT_TRUE(heard.empty()) << "a move along a fixed axis is no move";
}

TEST_F(UiScrollView, NormalizedPositionRunsFromTopLeftToBottomRight) {
  ScrollView& scroll = MakeList({1000, 1000});
  scroll.SetHorizontal(true);
  EXPECT_EQ((Vec2{0, 1}), scroll.NormalizedPosition());
  scroll.SetNormalizedPosition({0.25f, 0.5f});
  EXPECT_EQ((Vec2{-100, 300}), scroll.ContentPosition());
  EXPECT_EQ((Vec2{0.25f, 0.5f}), scroll.NormalizedPosition());
  scroll.SetNormalizedPosition({1, 0});
  EXPECT_EQ((Vec2{-400, 600}), scroll.ContentPosition());

  engine.LoadRoomNow(0);
  ScrollView& shortList = MakeList({600, 100});
  EXPECT_EQ((Vec2{0, 1}), shortList.NormalizedPosition()) << "nothing to scroll reads as the start";
}
