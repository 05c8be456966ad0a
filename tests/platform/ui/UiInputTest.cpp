/*
 * Follows pointer events from the finger to a control or, when no UI is hit, to the world. The
 * tests build canvases with buttons, images and labels, send Down, Move and Up, then count clicks
 * and the events the world received. A click needs a press and a release by the same finger on the
 * same control, and what is in front takes the tap even if it does nothing with it. The clipping
 * tests put rows in a moved list and probe both sides of the window's edges.
 */
#include "platform/ui/UiInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/runtime/Camera.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestRoom.h"

using Kind = PointerEvent::Kind;

class UiInputTaps : public UiTestRoom {
protected:
  // By default the label does not stop taps, so what lies behind it is hit instead.
  GameObject& MakeLabel(GameObject& parent, Rect screen, bool raycastTarget = false) {
    GameObject& label = CurrentRoom().CreateObject("Label", &parent);
    Text& text = label.AddComponent<Text>();
    text.SetText("Label");
    text.SetRaycastTarget(raycastTarget);
    // Placement comes last because the rectangle exists only once the Text has been added.
    Place(label, screen);
    return label;
  }
};

TEST_F(UiInputTaps, TapClicksOnceOnTheFrameOfTheRelease) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "Play", {100, 100, 200, 100}, clicks);

  Push(Kind::Down, {200, 150});
  Frame();
  EXPECT_EQ(0, clicks) << "pressing alone clicks nothing";
  Push(Kind::Up, {200, 150});
  Frame();
  EXPECT_EQ(1, clicks);
  // Further frames without events must not repeat the click.
  Frame();
  Frame();
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(0, world.downs + world.ups) << "the world must not see a tap the UI took";
}

TEST_F(UiInputTaps, WhatIsDrawnInFrontTakesTheTap) {
  struct Case {
    const char* name;
    // Gets a canvas made before the button's (order 0, empty) and the button's own canvas.
    std::function<void(GameObject& early, GameObject& buttonCanvas)> addCover;
    // False means the cover took the tap; either way the world gets nothing.
    bool buttonClicked;
  };
  // It spans x 150 to 250 and y 120 to 180, so the tap at (200, 150) lies in both the cover and
  // the button.
  const Rect over{150, 120, 100, 60};  // inside the button
  const Case cases[] = {
      {"image as a later sibling", [&](GameObject&, GameObject& c) { MakeImage(c, "Cover", over); }, false},
      {"image moved behind as the first sibling",
       [&](GameObject&, GameObject& c) { MakeImage(c, "Cover", over).SetAsFirstSibling(); }, true},
      {"image in a later canvas of higher order",
       [&](GameObject&, GameObject&) { MakeImage(MakeCanvas(1, "Popup"), "Cover", over); }, false},
      {"image in a later canvas of equal order",
       [&](GameObject&, GameObject&) { MakeImage(MakeCanvas(0, "Popup"), "Cover", over); }, false},
      {"image in a later canvas of lower order",
       [&](GameObject&, GameObject&) { MakeImage(MakeCanvas(-1, "Back"), "Cover", over); }, true},
      {"image in an earlier canvas of equal order",
       [&](GameObject& early, GameObject&) { MakeImage(early, "Cover", over); }, true},
      {"image in an earlier canvas raised above",
       [&](GameObject& early, GameObject&) {
         MakeImage(early, "Cover", over);
         // A higher order beats being made earlier, so this canvas now comes before the button's.
         early.GetComponent<Canvas>()->SetSortingOrder(1);
       },
       false},
      {"label as a later sibling", [&](GameObject&, GameObject& c) { MakeLabel(c, over); }, true},
      {"hidden image as a later sibling",
       [&](GameObject&, GameObject& c) { MakeImage(c, "Cover", over).SetActive(false); }, true},
      {"image in a hidden canvas above",
       [&](GameObject&, GameObject&) {
         GameObject& popup = MakeCanvas(5, "Popup");
         MakeImage(popup, "Cover", over);
         // Hiding the canvas takes its image out of the hit test, although its order of 5 is the
         // highest here.
         popup.SetActive(false);
       },
       true},
      {"image as a child of an earlier sibling",
       [&](GameObject&, GameObject& c) {
         // Only 10 x 10, so the child reaches far outside it. The child still belongs to the first
         // sibling and is drawn before the button, which therefore keeps the tap.
         GameObject& back = MakeImage(c, "Back", {0, 0, 10, 10});
         back.SetAsFirstSibling();
         MakeImage(back, "Cover", {150, 120, 100, 60});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh room for each case, since covers from earlier ones would otherwise stay in front of
    // the button.
    engine.LoadRoomNow(0);
    // The world's counters are not part of the room and are cleared by hand.
    world = {};
    GameObject& early = MakeCanvas(0, "Early");
    GameObject& canvas = MakeCanvas(0, "Main");
    int clicks = 0;
    MakeButton(canvas, "Button", {100, 100, 200, 100}, clicks);
    c.addCover(early, canvas);
    Tap({200, 150});
    EXPECT_EQ(c.buttonClicked ? 1 : 0, clicks);
    EXPECT_EQ(0, world.downs + world.ups) << "a cover takes the tap even with no control on it";
  }
}

TEST_F(UiInputTaps, LaterSiblingIsInFrontOfTheChildrenOfAnEarlierOne) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = MakeImage(canvas, "Panel", {0, 0, 400, 400});
  GameObject& icon = MakeImage(panel, "Icon", {0, 0, 200, 200});
  GameObject& tip = MakeImage(canvas, "Tip", {150, 150, 100, 100});
  struct Probe {
    Vec2 at;
    GameObject* want;
  };
  // The point (175, 175) is inside all three images and goes to the tip, a later sibling than the
  // icon's parent. At (225, 225) the icon has ended and the tip lies over the panel alone.
  const Probe probes[] = {
      {{50, 50}, &icon}, {{175, 175}, &tip}, {{300, 300}, &panel}, {{500, 500}, nullptr}, {{225, 225}, &tip}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "at " << p.at.x << "," << p.at.y);
    EXPECT_EQ(p.want, ui.HitTest(p.at));
  }
}

TEST_F(UiInputTaps, DisabledButtonSwallowsTheTap) {
  GameObject& canvas = MakeCanvas();
  int below = 0, disabled = 0;
  MakeButton(canvas, "Below", {100, 100, 300, 300}, below);
  Button& top = MakeButton(canvas, "Top", {150, 150, 100, 100}, disabled);
  top.SetInteractable(false);

  Tap({200, 200});
  EXPECT_EQ(0, disabled);
  EXPECT_EQ(0, below) << "the tap must not fall through a disabled button";
  EXPECT_EQ(0, world.downs + world.ups);

  // Once interactable again, the same button at the same place gets the click, so the counter
  // named disabled goes to 1.
  top.SetInteractable(true);
  Tap({200, 200});
  EXPECT_EQ(1, disabled);
  EXPECT_EQ(0, below);
}

TEST_F(UiInputTaps, HiddenOrDyingButtonLetsTheTapThrough) {
  struct Case {
    const char* name;
    std::function<void(GameObject& holder, GameObject& button)> remove;
  };
  const Case cases[] = {
      {"hidden itself", [](GameObject&, GameObject& b) { b.SetActive(false); }},
      {"parent hidden", [](GameObject& h, GameObject&) { h.SetActive(false); }},
      {"destroyed this frame", [&](GameObject&, GameObject& b) { CurrentRoom().Destroy(b); }},
      {"parent destroyed this frame", [&](GameObject& h, GameObject&) { CurrentRoom().Destroy(h); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    GameObject& canvas = MakeCanvas();
    int below = 0, top = 0;
    MakeButton(canvas, "Below", {100, 100, 300, 300}, below);
    // The holder has no rectangle of its own, so the button in it is laid out on the canvas at the
    // same place in each case.
    GameObject& holder = CurrentRoom().CreateObject("Holder", &canvas);
    Button& hidden = MakeButton(holder, "Top", {150, 150, 100, 100}, top);
    // No Frame call separates the removal from the tap, so the hit test must honour it before any
    // later clean-up.
    c.remove(holder, hidden.GetGameObject());
    Tap({200, 200});
    EXPECT_EQ(0, top);
    EXPECT_EQ(1, below);
  }
}

TEST_F(UiInputTaps, TapOnAChildOfAButtonClicksTheButton) {
  struct Case {
    const char* name;
    bool imageChild;
    bool raycastTarget;
  };
  const Case cases[] = {
      {"label that lets taps through", false, false},
      {"label that stops taps", false, true},
      {"icon image", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    GameObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton(canvas, "Button", {100, 100, 300, 100}, clicks);
    GameObject& child = c.imageChild ? MakeImage(button.GetGameObject(), "Icon", {20, 20, 100, 60})
                                     : MakeLabel(button.GetGameObject(), {20, 20, 100, 60}, c.raycastTarget);
    // The child's centre is (100 + 20 + 50, 100 + 20 + 30) = (170, 150). Where the child stops the
    // tap, the click has to climb to the button above it in the tree.
    Tap(child.GetRectTransform()->ScreenCenter());
    EXPECT_EQ(1, clicks);
  }
}

TEST_F(UiInputTaps, LabelOverhangingItsButtonDoesNotCatchTaps) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas, "Button", {100, 100, 200, 100}, clicks);
  MakeLabel(button.GetGameObject(), {0, 0, 400, 100});  // reaches 200 units past the button
  // The label covers x 100 to 500 but the button ends at 300. As the label is no raycast target, x
  // 450 hits no UI and both events go to the world.
  Tap({450, 150});
  EXPECT_EQ(0, clicks);
  EXPECT_EQ(1, world.downs);
  EXPECT_EQ(1, world.ups);
}

TEST_F(UiInputTaps, PressAndReleaseMustBeOnTheSameControl) {
  GameObject& canvas = MakeCanvas();
  int a = 0, b = 0;
  MakeButton(canvas, "A", {0, 0, 100, 100}, a);
  MakeButton(canvas, "B", {200, 0, 100, 100}, b);
  MakeImage(canvas, "Panel", {0, 300, 300, 300});

  // Pressed on A and released on B: neither may click.
  Push(Kind::Down, {50, 50});
  Push(Kind::Up, {250, 50});
  Frame();
  EXPECT_EQ(0, a);
  EXPECT_EQ(0, b);

  Push(Kind::Down, {50, 50});
  Push(Kind::Up, {50, 450});  // released over a panel that has no control
  Frame();
  Push(Kind::Down, {50, 450});
  Push(Kind::Up, {50, 50});  // pressed on the panel
  Frame();
  Push(Kind::Down, {650, 650});
  Push(Kind::Up, {50, 50});  // pressed on the world
  Frame();
  EXPECT_EQ(0, a);

  // Sliding off and back before letting go is still a tap on the button.
  Push(Kind::Down, {50, 50});
  Frame();
  // Moving over B does not hand it the press; what counts is where the finger went down and where
  // it lifts.
  Push(Kind::Move, {250, 50});
  Frame();
  Push(Kind::Move, {60, 60});
  Push(Kind::Up, {60, 60});
  Frame();
  EXPECT_EQ(1, a);
  EXPECT_EQ(0, b);
}

TEST_F(UiInputTaps, EachFingerHasItsOwnPress) {
  GameObject& canvas = MakeCanvas();
  int a = 0, b = 0;
  MakeButton(canvas, "A", {0, 0, 100, 100}, a);
  MakeButton(canvas, "B", {200, 0, 100, 100}, b);
  Push(Kind::Down, {50, 50}, 1);
  Push(Kind::Down, {250, 50}, 2);
  Frame();
  // This is where finger 2 went down, kept apart from finger 1's press.
  EXPECT_EQ((Vec2{250, 50}), ui.PressPosition(2));
  // Lifting over A does not click it, because this finger's press belongs to B. Finger 1 is still
  // down on A and clicks it with its own release.
  Push(Kind::Up, {50, 50}, 2);  // finger 2 pressed B
  Push(Kind::Up, {50, 50}, 1);
  Frame();
  EXPECT_EQ(1, a);
  EXPECT_EQ(0, b);
  // A release ends the press, so no position is left for that finger.
  EXPECT_FALSE(ui.PressPosition(1).has_value());
}

TEST_F(UiInputTaps, PointerOverNoUiIsLeftToTheWorld) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "Button", {0, 0, 100, 100}, clicks);
  GameObject& invisible = CurrentRoom().CreateObject("Spacer", &canvas);
  Place(invisible, {0, 500, 720, 200});  // a rect with no graphic stops nothing

  PointerEvent e;
  e.position = {360, 600};
  for (Kind k : {Kind::Down, Kind::Move, Kind::Up}) {
    e.kind = k;
    // False tells the caller that the UI did not take the event and the world may have it.
    EXPECT_FALSE(ui.OnPointer(e));
  }
  e.position = {50, 50};
  e.kind = Kind::Down;
  // This press stays open and is not released over the button, so clicks is still 0 at the end.
  EXPECT_TRUE(ui.OnPointer(e));

  Tap({360, 600});
  EXPECT_EQ(1, world.downs);
  EXPECT_EQ(1, world.ups);
  EXPECT_EQ(0, clicks);
}

TEST_F(UiInputTaps, NoCanvasNoUi) {
  PointerEvent e;
  e.position = {360, 640};
  EXPECT_FALSE(ui.OnPointer(e));
  EXPECT_EQ(nullptr, ui.HitTest({360, 640}));
}

TEST_F(UiInputTaps, PressInARoomThatIsGoneClicksNothingInTheNext) {
  int before = 0, after = 0;
  MakeButton(MakeCanvas(), "Old", {0, 0, 200, 200}, before);
  // The new room builds its button exactly where the old one was. A press remembered by position
  // alone would click it.
  engine.Rooms().Register(1, "U", [&](Room&) { MakeButton(MakeCanvas(), "New", {0, 0, 200, 200}, after); });
  Push(Kind::Down, {100, 100});
  Frame();
  engine.LoadRoomNow(1);
  // Loading the room must drop the open press before the release arrives.
  EXPECT_FALSE(ui.PressPosition(0).has_value());
  Push(Kind::Up, {100, 100});
  Frame();
  EXPECT_EQ(0, before);
  EXPECT_EQ(0, after);
  Tap({100, 100});
  EXPECT_EQ(1, after);
}

// A control of the game's own making, which may refuse taps for a while.
class Latch : public Component {
public:
  // Claims the tap even while closed, so the click is not passed on to something else; whether it
  // is delivered depends on AcceptsPointerClick.
  bool HandlesPointerClick() const override { return true; }
  bool AcceptsPointerClick() const override { return open; }
  void OnPointerClick(const PointerEvent& e) override {
    ++clicks;
    // Keeps the event's position so that a test can see which point the handler was given.
    at = e.position;
  }
  bool open = true;
  int clicks = 0;
  Vec2 at{};
};

TEST_F(UiInputTaps, HandlerThatRefusesTapsGetsNoneButStillTakesThem) {
  GameObject& canvas = MakeCanvas();
  int below = 0;
  MakeButton(canvas, "Below", {0, 0, 300, 300}, below);
  GameObject& chest = MakeImage(canvas, "Chest", {0, 0, 100, 100});
  Latch& latch = chest.AddComponent<Latch>();
  latch.open = false;
  Tap({40, 60});
  EXPECT_EQ(0, latch.clicks);
  // A refused tap is used up by the chest and must not reach the button underneath.
  EXPECT_EQ(0, below);
  latch.open = true;
  Tap({40, 60});
  EXPECT_EQ(1, latch.clicks);
  EXPECT_EQ((Vec2{40, 60}), latch.at) << "the handler gets the release";
}

TEST_F(UiInputTaps, ButtonThatDestroysItselfIsGoneForTheNextTap) {
  GameObject& canvas = MakeCanvas();
  int below = 0, clicks = 0;
  MakeButton(canvas, "Below", {0, 0, 300, 300}, below);
  Button& close = MakeButton(canvas, "Close", {0, 0, 100, 100}, clicks);
  close.AddListener([&] { CurrentRoom().Destroy(close.GetGameObject()); });
  Tap({50, 50});
  // The first tap ran the handler that destroys the button, so this one reaches the button below.
  Tap({50, 50});
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(1, below);
}

// The three ways a list can be clipped: a ScrollView with a separate viewport, a ScrollView that
// uses its own rectangle, and a Mask with no ScrollView at all.
enum class Clip { ScrollViewport, ScrollOwnRect, MaskComponent };

// A list of ten 100-high rows in a 600-high window starting 200 below the top of the screen,
// over a full-screen button that catches what the list lets through.
class UiInputClipping : public UiTestRoom, public testing::WithParamInterface<Clip> {
protected:
  void SetUp() override {
    GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Background", {0, 0, 720, 1280}, background);
    GameObject& window = CurrentRoom().CreateObject("List", &canvas);
    Place(window, {0, 200, 720, 600});
    GameObject* contentParent = &window;
    if (GetParam() != Clip::ScrollOwnRect) {
      GameObject& viewport = CurrentRoom().CreateObject("Viewport", &window);
      RectTransform& v = viewport.AddComponent<RectTransform>();
      // Stretched over the window with no margins, the viewport clips at the same edges as the
      // window itself, so the three variants share one set of probes.
      v.SetAnchors({0, 0}, {1, 1});
      if (GetParam() == Clip::MaskComponent) viewport.AddComponent<Mask>();
      contentParent = &viewport;
    }
    GameObject& contentObject = CurrentRoom().CreateObject("Content", contentParent);
    content = &contentObject.AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    // With the pivot on the top edge, a positive y offset moves the content up by that amount, as
    // scrolling down the list does.
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    // Rows are placed from the content's top-left, so row i starts 100 * i below its top and moves
    // along with it.
    for (int i = 0; i < 10; ++i) MakeButton(contentObject, "Row" + std::to_string(i), {0, 100.0f * i, 720, 100}, rows[i]);
    if (GetParam() != Clip::MaskComponent) {
      ScrollView& scroll = window.AddComponent<ScrollView>();
      scroll.SetContent(content);
      if (GetParam() == Clip::ScrollViewport) scroll.SetViewport(contentParent->GetRectTransform());
    }
    // The content's top goes from screen y 200 to 200 - 250 = -50. The window shows y 200 to 800,
    // which cuts through rows 2 and 8.
    content->SetAnchoredPosition({0, 250});  // row 0 now spans screen y -50..50, row 8 750..850
  }

  RectTransform* content = nullptr;
  int background = 0;
  int rows[10] = {};
};

TEST_P(UiInputClipping, RowsOutsideTheWindowAreNotHit) {
  struct Probe {
    float y;
    int row;  // -1: the background
  };
  // Row 2 spans 150 to 250: 160 is above the window and reaches the background, 240 hits the row.
  // Row 8 spans 750 to 850: 790 hits it, while 820 is past the window's end at 800. At 1000 the
  // rows have ended, the last one at 950.
  const Probe probes[] = {{0, -1}, {160, -1}, {240, 2}, {740, 7}, {790, 8}, {820, -1}, {1000, -1}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "y " << p.y);
    background = 0;
    // The room is kept between probes, so the counts start again for each tap.
    for (int& r : rows) r = 0;
    Tap({360, p.y});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(i == p.row ? 1 : 0, rows[i]) << "row " << i;
    EXPECT_EQ(p.row < 0 ? 1 : 0, background);
  }
}

INSTANTIATE_TEST_SUITE_P(UiClip, UiInputClipping,
                         testing::Values(Clip::ScrollViewport, Clip::ScrollOwnRect, Clip::MaskComponent),
                         [](const testing::TestParamInfo<Clip>& info) -> std::string {
                           // These names become part of the test names, so they have to be
                           // distinct and made of letters, digits or underscores.
                           switch (info.param) {
                             case Clip::ScrollViewport:
                               return "ScrollViewport";
                             case Clip::ScrollOwnRect:
                               return "ScrollViewWithoutViewport";
                             case Clip::MaskComponent:
                               return "Mask";
                           }
                           return "";
                         });

TEST_F(UiInputTaps, TapPointOfUiAndWorldObjects) {
  GameObject& canvas = MakeCanvas();
  int clicks = 0;
  Button& button = MakeButton(canvas, "Button", {100, 300, 200, 100}, clicks);
  button.GetGameObject().GetTransform().SetLocalScale({0.5f, 0.5f});  // about its top-left pivot
  GameObject& coin = CurrentRoom().CreateObject("Coin");
  coin.GetTransform().SetPosition({1, 2});

  // Halved about its top-left, the button covers (100, 300) with 100 x 50, so its centre is (150,
  // 325).
  EXPECT_EQ((Vec2{150, 325}), UiInput::TapPointOf(button.GetGameObject()));
  EXPECT_FALSE(UiInput::TapPointOf(coin).has_value()) << "no camera to see the world through";

  GameObject& cameraObject = CurrentRoom().CreateObject("Main Camera");
  // Before this object exists the coin has no tap point; the tag marks it as the main camera.
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>();  // 12.8 world units tall: 100 canvas units per world unit
  const std::optional<Vec2> coinAt = UiInput::TapPointOf(coin);
  ASSERT_TRUE(coinAt.has_value());
  // The coin is 1 unit right of and 2 above the view's centre (360, 640): 360 + 100 = 460 and, as
  // screen y runs down, 640 - 200 = 440.
  EXPECT_NEAR(460, coinAt->x, 1e-3f);
  EXPECT_NEAR(440, coinAt->y, 1e-3f);

  // The returned point can be tapped directly and must land on the scaled button.
  Tap(*UiInput::TapPointOf(button.GetGameObject()));
  EXPECT_EQ(1, clicks);
}
