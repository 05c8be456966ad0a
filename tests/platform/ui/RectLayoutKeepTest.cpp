#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTestRoom.h"

// A change to one rectangle makes stale only that rectangle and those laid out inside it; the
// rest keep what they worked out. These tests hold every kept rectangle to what working the whole
// room out afresh gives, and hold taps to being looked for again exactly when a change can move
// what they hit.
namespace {

// Canvas "Main":
//   Panel (plain rectangle)    (100, 100) 300 x 300
//     Between (no rectangle)
//       Deep (image)           (10, 10) 50 x 50 of the panel
//     Row (plain rectangle)    (0, 100) 300 x 50 of the panel
//       Label (plain)          the whole row
//     Layer (a canvas of its own, below the panel)
//       Veil (plain)           (0, 0) 100 x 100 of the whole canvas
//   Coin (image, takes no taps) (500, 500) 46 x 46
//   Frame (mask, plain)        (400, 900) 200 x 200
//     Art (image, no taps)     (0, 0) 50 x 50 of the frame
//   Shelf (plain)              (0, 1100) 720 x 180
//     Rows (list, plain)       the whole shelf
//       Window (its viewport)  (0, 0) 720 x 180 of the list
//         Strip (its content, plain) (0, 0) 720 x 50
struct Scene {
  GameObject* panel;
  GameObject* between;
  GameObject* deep;
  GameObject* row;
  GameObject* label;
  GameObject* layer;
  GameObject* veil;
  GameObject* coin;
  GameObject* frame;
  GameObject* art;
  GameObject* shelf;
  GameObject* window;
  GameObject* strip;
};

struct KeepCase {
  const char* name;
  std::function<void(Scene&)> change;
  // Whether what a tap hits may have changed, so the taps must look again.
  bool movesHits;
};

RectTransform& RectOf(GameObject* o) { return *o->GetRectTransform(); }

}  // namespace

class RectLayoutKeep : public UiTestRoom, public testing::WithParamInterface<KeepCase> {
protected:
  GameObject& MakeRect(GameObject& parent, std::string name, Rect screen) {
    GameObject& o = CurrentRoom().CreateObject(std::move(name), &parent);
    Place(o, screen);
    return o;
  }

  void Build() {
    GameObject& main = MakeCanvas(0, "Main");
    s.panel = &MakeRect(main, "Panel", {100, 100, 300, 300});
    s.between = &CurrentRoom().CreateObject("Between", s.panel);
    s.deep = &MakeImage(*s.between, "Deep", {10, 10, 50, 50});
    s.row = &MakeRect(*s.panel, "Row", {0, 100, 300, 50});
    s.label = &CurrentRoom().CreateObject("Label", s.row);
    RectTransform& label = s.label->AddComponent<RectTransform>();
    label.SetAnchors({0, 0}, {1, 1});
    s.layer = &CurrentRoom().CreateObject("Layer", s.panel);
    s.layer->AddComponent<Canvas>().SetSortingOrder(3);
    s.veil = &MakeRect(*s.layer, "Veil", {0, 0, 100, 100});
    s.coin = &MakeImage(main, "Coin", {500, 500, 46, 46});
    s.coin->GetComponent<Image>()->SetRaycastTarget(false);
    s.frame = &MakeRect(main, "Frame", {400, 900, 200, 200});
    s.frame->AddComponent<Mask>();
    s.art = &MakeImage(*s.frame, "Art", {0, 0, 50, 50});
    s.art->GetComponent<Image>()->SetRaycastTarget(false);
    s.shelf = &MakeRect(main, "Shelf", {0, 1100, 720, 180});
    GameObject& rows = CurrentRoom().CreateObject("Rows", s.shelf);
    ScrollView& list = rows.AddComponent<ScrollView>();
    RectOf(&rows).SetAnchors({0, 0}, {1, 1});
    s.window = &MakeRect(rows, "Window", {0, 0, 720, 180});
    s.strip = &MakeRect(*s.window, "Strip", {0, 0, 720, 50});
    list.SetViewport(s.window->GetRectTransform());
    list.SetContent(s.strip->GetRectTransform());
    list.SetVertical(true);
  }

  // Every screen rectangle; read from the last object made to the first, so that an element
  // inside is asked before the one it lies in.
  std::map<std::string, Rect> Rects() {
    std::vector<GameObject*> objects = CurrentRoom().AllObjects();
    std::map<std::string, Rect> all;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
      if (const RectTransform* r = (*it)->GetRectTransform()) all[(*it)->Name()] = r->ScreenRect();
    return all;
  }

  Scene s{};
};

TEST_P(RectLayoutKeep, KeptRectanglesAreWhatAFreshLayoutGives) {
  Build();
  const auto before = Rects();  // everything worked out, as the drawing of a frame does
  GetParam().change(s);
  const auto kept = Rects();
  CurrentRoom().LayoutChanged();  // every rectangle worked out from nothing
  const auto fresh = Rects();
  for (const auto& [name, rect] : fresh) {
    EXPECT_EQ(rect, kept.at(name)) << name;
  }
  EXPECT_NE(before, fresh) << "the change moves some rectangle";
}

TEST_P(RectLayoutKeep, TapsLookAgainExactlyWhenWhatTheyHitMayHaveMoved) {
  Build();
  Rects();
  const uint64_t hitsBefore = CurrentRoom().HitVersion();
  const uint64_t layoutBefore = CurrentRoom().LayoutVersion();
  GetParam().change(s);
  EXPECT_EQ(GetParam().movesHits, CurrentRoom().HitVersion() != hitsBefore);
  // Whoever keeps something worked out from the layout still learns of every change.
  EXPECT_NE(layoutBefore, CurrentRoom().LayoutVersion());
}

namespace {
const KeepCase kKeepChanges[] = {
    {"CoinMoved", [](Scene& s) { RectOf(s.coin).SetAnchoredPosition({20, -40}); }, false},
    {"CoinMovedEveryFrameOfAFlight",
     [](Scene& s) {
       for (int i = 0; i < 30; ++i) RectOf(s.coin).SetAnchoredPosition({500.0f + i, -500.0f - 2.0f * i});
     },
     false},
    {"CoinScaled", [](Scene& s) { s.coin->GetTransform().SetLocalScale({1.5f, 1.5f}); }, false},
    {"CoinResized", [](Scene& s) { RectOf(s.coin).SetSizeDelta({60, 60}); }, false},
    {"PanelMoved", [](Scene& s) { RectOf(s.panel).SetAnchoredPosition({150, -120}); }, true},
    {"PanelScaled", [](Scene& s) { s.panel->GetTransform().SetLocalScale({0.5f, 2}); }, true},
    {"PanelPivotMoved", [](Scene& s) { RectOf(s.panel).SetPivot({1, 0}); }, true},
    {"PanelStretched", [](Scene& s) { RectOf(s.panel).SetAnchors({0, 0}, {1, 0.5f}); }, true},
    // Nothing in the row takes taps: it may move freely.
    {"RowResized", [](Scene& s) { RectOf(s.row).SetSizeDelta({200, 80}); }, false},
    {"RowScaledAfterItsLabelWasRead",
     [](Scene& s) {
       s.row->GetTransform().SetLocalScale({2, 2});
       (void)RectOf(s.label).ScreenRect();
       s.panel->GetTransform().SetLocalScale({0.5f, 0.5f});
     },
     true},
    {"ImageBehindAPlainObjectMoved", [](Scene& s) { RectOf(s.deep).SetAnchoredPosition({40, -40}); }, true},
    {"PlainObjectGainsARectangle",
     [](Scene& s) {
       RectTransform& r = s.between->AddComponent<RectTransform>();
       r.SetAnchors({1, 1}, {1, 1});
       r.SetSizeDelta({100, 100});
     },
     true},
    {"RowMovedIntoTheFrame", [](Scene& s) { s.row->SetParent(s.frame); }, true},
    {"CoinMovedIntoThePanel", [](Scene& s) { s.coin->SetParent(s.panel); }, true},
    // A mask clips taps even where nothing in it takes them now.
    {"MaskMoved", [](Scene& s) { RectOf(s.frame).SetAnchoredPosition({0, -800}); }, true},
    {"ImageInAMaskMoved", [](Scene& s) { RectOf(s.art).SetAnchoredPosition({100, -100}); }, false},
    // A list catches a drag anywhere in its window, rows or not.
    {"ListWindowMoved", [](Scene& s) { RectOf(s.window).SetSizeDelta({720, 90}); }, true},
    {"ListContentScrolled", [](Scene& s) { RectOf(s.strip).SetAnchoredPosition({0, 20}); }, false},
    {"ShelfHoldingTheListMoved", [](Scene& s) { RectOf(s.shelf).SetAnchoredPosition({0, -900}); }, true},
    {"ElementOnACanvasOfItsOwnMoved", [](Scene& s) { RectOf(s.veil).SetAnchoredPosition({300, -300}); }, false},
};

INSTANTIATE_TEST_SUITE_P(Layout, RectLayoutKeep, testing::ValuesIn(kKeepChanges),
                         [](const testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });
}  // namespace

// A second rectangle added to an element lays nothing out, yet its own frame still follows the
// rectangle it lies in (here it fills the panel, the row's own parent).
TEST_F(RectLayoutKeep, ASecondRectangleOnAnElementFollowsTheOneItLiesIn) {
  Build();
  RectTransform& spare = s.row->AddComponent<RectTransform>();
  spare.SetAnchors({0, 0}, {1, 1});
  const Rect before = spare.ScreenRect();
  EXPECT_EQ(RectOf(s.panel).ScreenRect(), before);
  RectOf(s.panel).SetAnchoredPosition({150, -120});
  RectOf(s.panel).SetSizeDelta({400, 300});
  EXPECT_NE(before, spare.ScreenRect());
  EXPECT_EQ(RectOf(s.panel).ScreenRect(), spare.ScreenRect());
}
