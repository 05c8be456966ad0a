#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/UiTestRoom.h"

// Taps keep what they worked out (every rectangle, the order of the canvases) from one event to
// the next. Whatever changes in between, in any way the game can change it, is hit where it is
// now, on the same frame.
namespace {

struct Scene;

struct ChangeCase {
  const char* name;
  std::function<void(Scene&)> change;
  // Points probed after the change, and the name of what must be hit there ("" for nothing).
  std::vector<std::pair<Vec2, std::string>> expected;
};

// Canvas "Main" (order 0):
//   Panel (plain rectangle)  screen (100, 100) 200 x 200, pivot at its top-left
//     Cover (image)          (100, 100) 50 x 50, drawn before the button
//     Button (image)         (100, 100) 50 x 50
//   Other (plain rectangle)  (400, 600) 200 x 200
//   Between (no rectangle)
//     Loose (image)          laid out on the canvas: (500, 100) 50 x 50
// Canvas "Back" (order -1):
//   Under (image)            (100, 100) 50 x 50, behind everything of Main
// Canvas "Shower" (order 5), in front of everything and taking no taps, as a coin burst:
//   Drop (image, stops no taps) (100, 100) 50 x 50
struct Scene {
  GameObject* main = nullptr;
  GameObject* back = nullptr;
  GameObject* panel = nullptr;
  GameObject* cover = nullptr;
  GameObject* button = nullptr;
  GameObject* other = nullptr;
  GameObject* between = nullptr;
  GameObject* loose = nullptr;
  GameObject* shower = nullptr;
  GameObject* drop = nullptr;
};

}  // namespace

class UiHitAfterChange : public UiTestRoom, public testing::WithParamInterface<ChangeCase> {
protected:
  GameObject& MakeRect(GameObject& parent, std::string name, Rect screen) {
    GameObject& o = CurrentRoom().CreateObject(std::move(name), &parent);
    Place(o, screen);
    return o;
  }

  void Build() {
    s.main = &MakeCanvas(0, "Main");
    s.panel = &MakeRect(*s.main, "Panel", {100, 100, 200, 200});
    s.cover = &MakeImage(*s.panel, "Cover", {0, 0, 50, 50});
    s.button = &MakeImage(*s.panel, "Button", {0, 0, 50, 50});
    s.other = &MakeRect(*s.main, "Other", {400, 600, 200, 200});
    s.between = &CurrentRoom().CreateObject("Between", s.main);
    s.loose = &MakeImage(*s.between, "Loose", {500, 100, 50, 50});
    s.back = &MakeCanvas(-1, "Back");
    MakeImage(*s.back, "Under", {100, 100, 50, 50});
    s.shower = &MakeCanvas(5, "Shower");
    s.drop = &MakeImage(*s.shower, "Drop", {100, 100, 50, 50});
    s.drop->GetComponent<Image>()->SetRaycastTarget(false);
  }

  std::string HitAt(Vec2 p) {
    GameObject* hit = ui.HitTest(p);
    return hit ? hit->Name() : "";
  }

  Scene s;
};

TEST_P(UiHitAfterChange, IsHitWhereItIsNow) {
  Build();
  Frame();
  // Everything is worked out once before the change, as the taps of a running game have.
  ASSERT_EQ("Button", HitAt({120, 120}));
  ASSERT_EQ("Loose", HitAt({520, 120}));
  ASSERT_EQ("", HitAt({220, 270}));
  GetParam().change(s);
  for (const auto& [point, name] : GetParam().expected)
    EXPECT_EQ(name, HitAt(point)) << "at (" << point.x << ", " << point.y << ")";
}

// A tap is looked at where it lands more than once (before it is sent, on its press, on its
// release), and the answer is remembered for the next question at the same point. A change
// between two questions at exactly that point is seen, whichever UI input asks.
TEST_P(UiHitAfterChange, IsHitWhereItIsNowRightWhereTheLastLookLanded) {
  Build();
  Frame();
  const auto& expected = GetParam().expected;
  ASSERT_FALSE(expected.empty());
  const Vec2 at = expected.front().first;
  HitAt(at);
  GetParam().change(s);
  UiInput other(engine);
  GameObject* hit = other.HitTest(at);
  EXPECT_EQ(expected.front().second, hit ? hit->Name() : "");
  EXPECT_EQ(expected.front().second, HitAt(at));
}

namespace {
RectTransform& RectOf(GameObject* o) { return *o->GetRectTransform(); }

const ChangeCase kChanges[] = {
    {"Moved", [](Scene& s) { RectOf(s.button).SetAnchoredPosition({100, -150}); },
     {{{220, 270}, "Button"}, {{120, 120}, "Cover"}}},
    {"Resized", [](Scene& s) { RectOf(s.button).SetSizeDelta({150, 200}); },
     {{{220, 270}, "Button"}, {{120, 120}, "Button"}}},
    {"SizedToFit", [](Scene& s) { RectOf(s.button).SetSize({150, 200}); }, {{{220, 270}, "Button"}}},
    {"AnchoredElsewhere",
     [](Scene& s) {
       RectOf(s.button).SetAnchors({1, 0}, {1, 0});  // the panel's bottom-right corner
       RectOf(s.button).SetAnchoredPosition({-50, 50});
     },
     {{{270, 270}, "Button"}, {{120, 120}, "Cover"}}},
    {"PivotMoved", [](Scene& s) { RectOf(s.button).SetPivot({1, 1}); },  // now hangs left of its place
     {{{70, 120}, "Button"}, {{120, 120}, "Cover"}}},
    {"PanelMoved", [](Scene& s) { RectOf(s.panel).SetAnchoredPosition({200, -250}); },
     {{{220, 270}, "Button"}, {{120, 120}, "Under"}}},
    {"PanelScaled", [](Scene& s) { s.panel->GetTransform().SetLocalScale({0.5f, 0.5f}); },
     {{{110, 110}, "Button"}, {{140, 140}, "Under"}}},
    {"PanelScaledUp", [](Scene& s) { s.panel->GetTransform().SetLocalScale({4, 4}); },
     {{{290, 290}, "Button"}}},
    {"ScaledItself", [](Scene& s) { s.button->GetTransform().SetLocalScale({3, 3}); },
     {{{240, 240}, "Button"}, {{120, 120}, "Button"}}},
    {"Reparented", [](Scene& s) { s.button->SetParent(s.other); },
     {{{420, 620}, "Button"}, {{120, 120}, "Cover"}}},
    {"PanelReparentedIntoAScaledOne",
     [](Scene& s) {
       s.other->GetTransform().SetLocalScale({2, 2});
       s.panel->SetParent(s.other);  // the panel's place is now measured from Other's top-left, doubled
     },
     {{{620, 820}, "Button"}, {{120, 120}, "Under"}}},
    {"PlainParentGainsARectangle",
     [](Scene& s) {
       RectTransform& r = s.between->AddComponent<RectTransform>();
       r.SetAnchors({0, 1}, {0, 1});
       r.SetPivot({0, 1});
       r.SetAnchoredPosition({0, -300});
       r.SetSizeDelta({720, 500});
     },
     {{{520, 420}, "Loose"}, {{520, 120}, ""}}},
    {"PlainParentGainsABareRectangle",
     [](Scene& s) { s.between->AddComponent<RectTransform>(); },  // nothing wide, at the centre
     {{{870, 750}, "Loose"}, {{520, 120}, ""}}},
    {"Hidden", [](Scene& s) { s.button->SetActive(false); }, {{{120, 120}, "Cover"}}},
    {"PanelHidden", [](Scene& s) { s.panel->SetActive(false); }, {{{120, 120}, "Under"}}},
    {"HiddenAndShownAgain",
     [](Scene& s) {
       s.button->SetActive(false);
       s.button->SetActive(true);
     },
     {{{120, 120}, "Button"}}},
    {"Destroyed", [](Scene& s) { s.button->GetRoom().Destroy(*s.button); }, {{{120, 120}, "Cover"}}},
    {"StopsTapsNoMore", [](Scene& s) { s.button->GetComponent<Image>()->SetRaycastTarget(false); },
     {{{120, 120}, "Cover"}}},
    {"SentBehindItsSibling", [](Scene& s) { s.button->SetAsFirstSibling(); }, {{{120, 120}, "Cover"}}},
    {"CoverBroughtToTheFront", [](Scene& s) { s.cover->SetSiblingIndex(1); }, {{{120, 120}, "Cover"}}},
    {"CanvasRaised", [](Scene& s) { s.back->GetComponent<Canvas>()->SetSortingOrder(1); },
     {{{120, 120}, "Under"}, {{520, 120}, "Loose"}}},
    {"CanvasLowered", [](Scene& s) { s.main->GetComponent<Canvas>()->SetSortingOrder(-2); },
     {{{120, 120}, "Under"}}},
    {"CanvasHidden", [](Scene& s) { s.main->SetActive(false); }, {{{120, 120}, "Under"}, {{520, 120}, ""}}},
    {"CanvasDestroyed", [](Scene& s) { s.main->GetRoom().Destroy(*s.main); },
     {{{120, 120}, "Under"}, {{520, 120}, ""}}},
    {"CanvasMadeInFront",
     [](Scene& s) {
       GameObject& popup = s.main->GetRoom().CreateObject("Popup");
       popup.AddComponent<Canvas>().SetSortingOrder(0);  // equal order: the later canvas is in front
       GameObject& veil = s.main->GetRoom().CreateObject("Veil", &popup);
       veil.AddComponent<Image>();
       veil.GetRectTransform()->SetSizeDelta({100, 100});  // the canvas's centre
     },
     {{{360, 640}, "Veil"}, {{120, 120}, "Button"}}},
    {"CanvasMadeBehind",
     [](Scene& s) {
       GameObject& floor = s.main->GetRoom().CreateObject("Floor");
       floor.AddComponent<Canvas>().SetSortingOrder(-5);
       GameObject& tile = s.main->GetRoom().CreateObject("Tile", &floor);
       tile.AddComponent<Image>();
       tile.GetRectTransform()->SetSizeDelta({720, 1280});
     },
     {{{120, 120}, "Button"}, {{360, 640}, "Tile"}}},
    // The canvas in front that took no taps starts taking them.
    {"DropStopsTaps", [](Scene& s) { s.drop->GetComponent<Image>()->SetRaycastTarget(true); },
     {{{120, 120}, "Drop"}}},
    {"ImageAddedToTheShower",
     [](Scene& s) {
       GameObject& splash = s.drop->GetRoom().CreateObject("Splash", s.drop);
       splash.AddComponent<Image>();
       splash.GetRectTransform()->SetSizeDelta({50, 50});  // on the drop's centre
     },
     {{{125, 125}, "Splash"}, {{520, 120}, "Loose"}}},
    {"ButtonMovedIntoTheShower", [](Scene& s) { s.button->SetParent(s.drop); },  // the drop's top-left
     {{{120, 120}, "Button"}, {{220, 270}, ""}}},
    {"PanelMovedIntoTheShower", [](Scene& s) { s.panel->SetParent(s.shower); },  // the same place
     {{{120, 120}, "Button"}, {{520, 120}, "Loose"}}},
    {"DropStopsTapsAndNoMore",
     [](Scene& s) {
       s.drop->GetComponent<Image>()->SetRaycastTarget(true);
       s.drop->GetComponent<Image>()->SetRaycastTarget(false);
     },
     {{{120, 120}, "Button"}}},
};

INSTANTIATE_TEST_SUITE_P(UiCache, UiHitAfterChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });
}  // namespace

// A canvas becomes a layer of its own when it is added to an element that is already laid out:
// its rectangle is then the whole canvas, and what it holds is tried before or after the rest.
TEST_F(UiHitAfterChange, ElementTurnedIntoACanvas) {
  Build();
  ASSERT_EQ("Button", HitAt({120, 120}));
  s.panel->AddComponent<Canvas>().SetSortingOrder(-3);
  // The panel's children are now laid out on the whole canvas, behind Back's image.
  EXPECT_EQ("Under", HitAt({120, 120}));
  EXPECT_EQ("Button", HitAt({20, 20}));
}

// A room loaded in place of another brings its own rectangles and canvases; nothing of the old
// one is hit, even where a new element sits just where an old one did.
TEST_F(UiHitAfterChange, NextRoomIsHitAndNotTheOneItReplaced) {
  Build();
  ASSERT_EQ("Button", HitAt({120, 120}));
  engine.LoadRoomNow(1);
  EXPECT_EQ("", HitAt({120, 120}));
  GameObject& canvas = MakeCanvas(-7, "Fresh");
  MakeImage(canvas, "Newcomer", {100, 100, 50, 50});
  EXPECT_EQ("Newcomer", HitAt({120, 120}));
  EXPECT_EQ("", HitAt({520, 120}));
}
