#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/Time.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTestRoom.h"

using Kind = PointerEvent::Kind;

// A list window 600 x 400 whose top-left is at screen (60, 200), over nothing but the world.
// Its rows are buttons 90 high, one every 100 units, so there is a gap of 10 below each.
class UiScrollDrag : public UiTestRoom {
protected:
  static constexpr float kTop = 200.0f;

  ScrollView& MakeList(int rowCount = 10, GameObject* parent = nullptr) {
    if (!parent) parent = &MakeCanvas();
    GameObject& window = CurrentRoom().CreateObject("List", parent);
    Place(window, {60, kTop, 600, 400});
    ScrollView& scroll = window.AddComponent<ScrollView>();
    GameObject& viewport = CurrentRoom().CreateObject("Viewport", &window);
    RectTransform& v = viewport.AddComponent<RectTransform>();
    v.SetAnchors({0, 0}, {1, 1});
    GameObject& content = CurrentRoom().CreateObject("Content", &viewport);
    Place(content, {0, 0, 600, 100.0f * rowCount});
    rows.assign(rowCount, 0);
    for (int i = 0; i < rowCount; ++i) MakeButton(content, "Row" + std::to_string(i), {0, 100.0f * i, 600, 90}, rows[i]);
    scroll.SetViewport(&v);
    scroll.SetContent(content.GetRectTransform());
    scroll.AddListener([this](Vec2 normalized) { heard.push_back(normalized); });
    Frame();  // the list's first frame, so that it is started
    return scroll;
  }

  // The centre of row `i` on the screen while the list is at the top.
  static Vec2 RowAtTop(int i) { return {360, kTop + 100.0f * i + 45}; }
  // The centre of the row nearest the middle of the window, wherever the list is now.
  static Vec2 MiddleRow(const ScrollView& list, int* index = nullptr) {
    const float y = list.ContentPosition().y;
    const int i = static_cast<int>((y + 200) / 100);
    if (index) *index = i;
    return {360, kTop + 100.0f * i + 45 - y};
  }

  // Presses at `from`, moves by `by` in equal steps, one a frame over `frames` frames, and lets
  // go on the last, the way a scenario's drag does.
  void Drag(Vec2 from, Vec2 by, int frames = 10) {
    Push(Kind::Down, from);
    for (int i = 1; i <= frames; ++i) {
      const Vec2 at = from + by * (static_cast<float>(i) / static_cast<float>(frames));
      Push(Kind::Move, at);
      if (i == frames) Push(Kind::Up, at);
      Frame();
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  int Clicks() const {
    int n = 0;
    for (int c : rows) n += c;
    return n;
  }

  std::vector<int> rows;  // clicks per row; sized before any listener holds a reference
  std::vector<Vec2> heard;
};

TEST_F(UiScrollDrag, ShortWobbleIsATapLongerMoveIsADrag) {
  struct Case {
    const char* name;
    Vec2 by;
    bool clicked;
    float contentY;
  };
  const Case cases[] = {
      {"still", {0, 0}, true, 0},
      {"wobble within the threshold", {3, -8}, true, 0},
      {"just past the threshold", {0, -11}, false, 11},
      {"finger up brings later rows", {0, -200}, false, 200},
      {"slanted, mostly sideways, still moves the list up", {40, -5}, false, 5},
      {"down at the top stays at the top", {0, 50}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    ScrollView& list = MakeList();
    Drag(RowAtTop(1), c.by, 1);
    EXPECT_EQ(c.clicked ? 1 : 0, rows[1]);
    EXPECT_EQ(c.clicked ? 1 : 0, Clicks());
    EXPECT_FLOAT_EQ(c.contentY, list.ContentPosition().y);
    EXPECT_EQ(0, world.downs + world.ups) << "the list took the pointer";
  }
}

TEST_F(UiScrollDrag, DragThatComesBackToItsButtonClicksNothing) {
  ScrollView& list = MakeList();
  Push(Kind::Down, RowAtTop(2));
  Frame();
  Push(Kind::Move, RowAtTop(2) + Vec2{0, -100});
  Frame();
  EXPECT_FLOAT_EQ(100, list.ContentPosition().y);
  Push(Kind::Move, RowAtTop(2));
  Frame();
  Frames(20);  // held still: nothing to glide with
  Push(Kind::Up, RowAtTop(2));
  Frame();
  EXPECT_FLOAT_EQ(0, list.ContentPosition().y);
  EXPECT_EQ(0, Clicks());

  Drag(RowAtTop(2), {0, 0}, 1);
  EXPECT_EQ(1, rows[2]) << "the next press is a tap again";
}

TEST_F(UiScrollDrag, DragFromTheGapBetweenRowsMovesTheList) {
  ScrollView& list = MakeList();
  const Vec2 gap{360, kTop + 95};  // below row 0, above row 1
  ASSERT_EQ(nullptr, ui.HitTest(gap));
  Drag(gap, {0, -150});
  EXPECT_FLOAT_EQ(150, list.ContentPosition().y);
  EXPECT_EQ(0, world.downs + world.ups);
}

// The window of a list stops no taps by itself: the gap between two rows shows what lies behind
// the list, and a tap there reaches it, while a drag from the same spot still moves the list.
TEST_F(UiScrollDrag, GapBetweenRowsTapsWhatLiesBehindTheListAndDragsTheList) {
  GameObject& canvas = MakeCanvas();
  int behind = 0;
  MakeButton(canvas, "Backdrop", {0, 0, 720, 1280}, behind);
  ScrollView& list = MakeList(10, &canvas);
  const Vec2 gap{360, kTop + 95};
  ASSERT_EQ("Backdrop", ui.HitTest(gap)->Name());
  ASSERT_EQ(&list, ui.ScrollViewAt(gap));
  Drag(gap, {0, 0}, 1);
  EXPECT_EQ(1, behind);
  EXPECT_EQ(0, Clicks());
  Drag(gap, {0, -150});
  EXPECT_FLOAT_EQ(150, list.ContentPosition().y);
  EXPECT_EQ(1, behind) << "a drag clicks nothing";
}

TEST_F(UiScrollDrag, CoverInFrontOfTheListKeepsItStill) {
  ScrollView& list = MakeList();
  int coverClicks = 0;
  MakeButton(*CurrentRoom().Find("Canvas"), "Popup", {100, 250, 300, 300}, coverClicks);
  Drag({200, 400}, {0, -200});
  EXPECT_FLOAT_EQ(0, list.ContentPosition().y);
  EXPECT_EQ(0, coverClicks) << "let go off the popup";
}

TEST_F(UiScrollDrag, ContentStopsAtBothEnds) {
  ScrollView& list = MakeList();  // 1000 of content in a 400 window: 600 to scroll
  Drag(RowAtTop(3), {0, -5000}, 5);
  EXPECT_FLOAT_EQ(600, list.ContentPosition().y);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ((Vec2{0, 0}), heard.back()) << "listeners hear the end";
  Frames(60);
  EXPECT_FLOAT_EQ(600, list.ContentPosition().y) << "no glide past the end";

  Drag(RowAtTop(1), {0, 5000}, 5);
  EXPECT_FLOAT_EQ(0, list.ContentPosition().y);
  EXPECT_EQ((Vec2{0, 1}), heard.back());
  Frames(60);
  EXPECT_FLOAT_EQ(0, list.ContentPosition().y);
}

TEST_F(UiScrollDrag, ReleaseGlidesOnSlowsDownAndStops) {
  ScrollView& list = MakeList(40);  // 3600 to scroll: room to glide
  Drag(RowAtTop(3), {0, -300});     // 30 a frame: 1800 units a second
  EXPECT_FLOAT_EQ(300, list.ContentPosition().y) << "the finger moved it this far, the glide starts next frame";
  EXPECT_NEAR(1800, list.Velocity().y, 1);

  float at = list.ContentPosition().y;
  float lastStep = 1e9f;
  int frames = 0;
  while (list.Velocity() != Vec2{} && frames < 600) {
    Frame();
    ++frames;
    const float step = list.ContentPosition().y - at;
    if (frames == 1) {
      EXPECT_NEAR(30, step, 0.5f) << "the glide sets off at the finger's speed";
    }
    EXPECT_GT(step, 0.0f);
    EXPECT_LE(step, lastStep) << "frame " << frames;
    lastStep = step;
    at = list.ContentPosition().y;
  }
  EXPECT_GT(frames, 60) << "it glides for a while";
  EXPECT_LT(frames, 300) << "and comes to rest within a few seconds";
  EXPECT_GT(at, 800.0f);
  EXPECT_LT(at, 1400.0f);
  EXPECT_EQ(list.NormalizedPosition(), heard.back()) << "the last thing listeners hear is where it rests";
  const size_t told = heard.size();
  Frames(30);
  EXPECT_EQ(at, list.ContentPosition().y);
  EXPECT_EQ(told, heard.size());
}

TEST_F(UiScrollDrag, GlideStopsAtTheEnd) {
  ScrollView& list = MakeList(12);  // 800 to scroll
  Drag(RowAtTop(3), {0, -500});
  Frames(120);
  EXPECT_FLOAT_EQ(800, list.ContentPosition().y);
  EXPECT_EQ(Vec2{}, list.Velocity());
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ((Vec2{0, 0}), heard.back());
}

TEST_F(UiScrollDrag, FingerThatStoppedBeforeLettingGoLeavesTheListStill) {
  ScrollView& list = MakeList(40);
  Push(Kind::Down, RowAtTop(3));
  for (int i = 1; i <= 10; ++i) {
    Push(Kind::Move, RowAtTop(3) + Vec2{0, -30.0f * i});
    Frame();
  }
  Frames(10);  // holds the list where it is
  Push(Kind::Up, RowAtTop(3) + Vec2{0, -300});
  Frame();
  Frames(30);
  EXPECT_FLOAT_EQ(300, list.ContentPosition().y);
}

TEST_F(UiScrollDrag, GlideGoesOnWhileTheGameStandsStill) {
  ScrollView& list = MakeList(40);
  engine.GetTime().SetTimeScale(0);
  Drag(RowAtTop(3), {0, -300});
  Frames(10);
  EXPECT_GT(list.ContentPosition().y, 400.0f);
}

TEST_F(UiScrollDrag, PressCatchesAGlidingList) {
  ScrollView& list = MakeList(40);
  Drag(RowAtTop(3), {0, -300});
  Frames(5);
  ASSERT_GT(list.Velocity().y, UiInput::kCatchSpeed);
  const Vec2 row = MiddleRow(list);  // the press lands on a row, not in a gap
  Push(Kind::Down, row);
  Frame();
  EXPECT_EQ(Vec2{}, list.Velocity());
  const float caughtAt = list.ContentPosition().y;
  Frames(10);
  EXPECT_EQ(caughtAt, list.ContentPosition().y);
  Push(Kind::Up, row);
  Frame();
  EXPECT_EQ(0, Clicks()) << "catching a fast list is not pressing the row that slid under the finger";
  EXPECT_EQ(caughtAt, list.ContentPosition().y);

  // A list that has all but stopped is no longer caught: the press is a tap.
  Drag(MiddleRow(list), {0, -60}, 20);  // 180 units a second
  Frames(30);
  ASSERT_GT(list.Velocity().y, 0.0f);
  ASSERT_LT(list.Velocity().y, UiInput::kCatchSpeed);
  const float restAt = list.ContentPosition().y;
  int tapped = -1;
  Drag(MiddleRow(list, &tapped), {0, 0}, 1);
  EXPECT_EQ(Vec2{}, list.Velocity());
  EXPECT_EQ(1, rows[tapped]);
  EXPECT_EQ(1, Clicks());
  Frames(10);
  EXPECT_EQ(restAt, list.ContentPosition().y);
}

TEST_F(UiScrollDrag, WheelStepsScrollTheListUnderThePointer) {
  struct Step {
    float wheel;
    float contentY;
  };
  // Positive turns go back toward the start, 60 units a step, within the ends.
  const Step steps[] = {{1, 0}, {-1, 60}, {-2.5f, 210}, {1, 150}, {-100, 600}, {1, 540}};
  ScrollView& list = MakeList();
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "wheel " << s.wheel);
    PointerEvent e;
    e.kind = Kind::Wheel;
    e.position = {360, 400};
    e.wheel = s.wheel;
    engine.PushPointer(e);
    Frame();
    EXPECT_FLOAT_EQ(s.contentY, list.ContentPosition().y);
    if (!heard.empty()) {
      EXPECT_EQ(list.NormalizedPosition(), heard.back());
    }
  }
  PointerEvent outside;
  outside.kind = Kind::Wheel;
  outside.position = {360, 100};  // above the window
  outside.wheel = 3;
  engine.PushPointer(outside);
  Frame();
  EXPECT_FLOAT_EQ(540, list.ContentPosition().y);
}

TEST_F(UiScrollDrag, FingerAndWheelMoveInCanvasUnitsInsideAScaledPanel) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = CurrentRoom().CreateObject("Panel", &canvas);
  Place(panel, {0, 0, 720, 1280});
  panel.GetTransform().SetLocalScale({0.5f, 0.5f});  // about the top-left: the list shows at half size
  ScrollView& list = MakeList(20, &panel);
  const Vec2 row = list.Content()->GetGameObject().Find("Row1")->GetRectTransform()->ScreenCenter();
  Drag(row, {0, -100}, 5);
  EXPECT_FLOAT_EQ(200, list.ContentPosition().y) << "the content keeps under the finger";
  Frames(300);
  const float rest = list.ContentPosition().y;
  PointerEvent e;
  e.kind = Kind::Wheel;
  e.position = row;
  e.wheel = 1;
  engine.PushPointer(e);
  Frame();
  EXPECT_FLOAT_EQ(rest - 2 * ScrollView::kWheelStep, list.ContentPosition().y);
}

TEST_F(UiScrollDrag, InnermostListAlongTheMoveTakesIt) {
  // A vertical list whose first row holds a sideways strip of cards.
  ScrollView& outer = MakeList(20);
  GameObject& row0 = *CurrentRoom().Find("Row0");
  GameObject& strip = CurrentRoom().CreateObject("Strip", &row0);
  Place(strip, {0, 0, 600, 90});
  ScrollView& inner = strip.AddComponent<ScrollView>();
  inner.SetVertical(false);
  inner.SetHorizontal(true);
  GameObject& cards = CurrentRoom().CreateObject("Cards", &strip);
  Place(cards, {0, 0, 1800, 90});
  int cardClicks = 0;
  MakeButton(cards, "Card", {0, 0, 1800, 90}, cardClicks);
  inner.SetContent(cards.GetRectTransform());
  Frame();

  Drag(RowAtTop(0), {-200, 20});
  EXPECT_FLOAT_EQ(-200, inner.ContentPosition().x);
  EXPECT_FLOAT_EQ(0, outer.ContentPosition().y);
  Frames(300);
  const float innerAt = inner.ContentPosition().x;

  Drag(RowAtTop(0), {20, -200});
  EXPECT_FLOAT_EQ(200, outer.ContentPosition().y);
  EXPECT_FLOAT_EQ(innerAt, inner.ContentPosition().x);
  EXPECT_EQ(0, cardClicks + Clicks());
}

TEST_F(UiScrollDrag, ListHiddenOrDestroyedWhileHeldLetsGo) {
  struct Case {
    const char* name;
    bool destroy;
  };
  for (const Case& c : {Case{"hidden", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    ScrollView& list = MakeList();
    GameObject& window = list.GetGameObject();
    Push(Kind::Down, RowAtTop(2));
    Push(Kind::Move, RowAtTop(2) + Vec2{0, -100});
    Frame();
    if (c.destroy) {
      CurrentRoom().Destroy(window);
    } else {
      window.SetActive(false);
      EXPECT_FALSE(list.Dragging());
    }
    Frame();  // a destroyed list is gone after this frame
    Push(Kind::Move, RowAtTop(2) + Vec2{0, -200});
    Frame();
    if (!c.destroy) {
      window.SetActive(true);
      EXPECT_FLOAT_EQ(100, list.ContentPosition().y) << "no longer held";
    }
    Push(Kind::Up, RowAtTop(2) + Vec2{0, -200});
    Frames(5);
    if (!c.destroy) {
      EXPECT_FLOAT_EQ(100, list.ContentPosition().y) << "and not gliding";
      EXPECT_EQ(0, Clicks());
    }
    EXPECT_FALSE(ui.PressPosition(0).has_value());
  }
}
