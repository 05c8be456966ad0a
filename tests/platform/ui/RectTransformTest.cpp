/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into
 * rectangles on a 720 x 1280 canvas. The tests set these values on small trees of elements and
 * compare CanvasRect (y up from the bottom-left) or ScreenRect (y down from the top-left) with
 * numbers worked out by hand. Scale is set on the object's Transform; it shows in those two
 * rectangles but not in Size. A parent's later change must reach a child that was already read,
 * and a canvas keeps its full rectangle whatever its own layout values say.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/UiTestRoom.h"

static std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "{x " << r.x << ", y " << r.y << ", w " << r.w << ", h " << r.h << "}";
}

// Compares the four numbers one by one within a thousandth of a unit, as scaled and anchored
// floats need not come out exact; each message prints both whole rectangles.
static void ExpectRectNear(const Rect& want, const Rect& got) {
  EXPECT_NEAR(want.x, got.x, 1e-3f) << "want " << want << " got " << got;
  EXPECT_NEAR(want.y, got.y, 1e-3f) << "want " << want << " got " << got;
  EXPECT_NEAR(want.w, got.w, 1e-3f) << "want " << want << " got " << got;
  EXPECT_NEAR(want.h, got.h, 1e-3f) << "want " << want << " got " << got;
}

class RectTransformLayout : public UiTestRoom {
protected:
  // The new element keeps its default layout. Tests that set no more than a size rely on that
  // default being centred on the parent.
  RectTransform& MakeRect(GameObject* parent, const char* name = "R") {
    return CurrentRoom().CreateObject(name, parent).AddComponent<RectTransform>();
  }
};

struct LayoutCase {
  const char* name;
  // Size is the parent's size times (anchorMax - anchorMin), plus sizeDelta. The pivot point lies
  // at the pivot's fraction of the span between the anchors, moved by anchoredPosition.
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect canvasRect;  // y up, origin bottom-left of the 720 x 1280 canvas
};

TEST_F(RectTransformLayout, AnchorsPivotAndOffsetsOnTheCanvas) {
  // Take "top bar": the anchors span 720 x 0, so the size is 720 - 20 by 0 + 80. The pivot point
  // is (360, 1280 - 100), and a pivot of (0.5, 1) puts the corner at 360 - 350 = 10 and 1180 - 80
  // = 1100.
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {610, 1210, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 680, 1220}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-20, 80}, {10, 1100, 700, 80}},
      {"pivot at bottom-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 50}, {260, 640, 100, 50}},
      {"lower half, offset", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {5, -5}, {0, 0}, {5, -5, 720, 640}},
      {"stretch, pivot off centre", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {-100, -100}, {0, 100, 620, 1180}},
  };
  GameObject& canvas = MakeCanvas();
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Under a canvas and with no UI parent at all, an element is laid out on the whole canvas.
    for (GameObject* parent : {&canvas, static_cast<GameObject*>(nullptr)}) {
      RectTransform& r = MakeRect(parent);
      r.SetAnchors(c.anchorMin, c.anchorMax);
      r.SetPivot(c.pivot);
      r.SetAnchoredPosition(c.anchoredPosition);
      r.SetSizeDelta(c.sizeDelta);
      ExpectRectNear(c.canvasRect, r.CanvasRect());
      EXPECT_NEAR(c.canvasRect.w, r.Size().x, 1e-3f);
      EXPECT_NEAR(c.canvasRect.h, r.Size().y, 1e-3f);
      const Rect local = r.LocalRect();
      // The local rectangle has the pivot as its origin, so its corner is at minus the pivot's
      // share of the size: a pivot of (1, 0) on a 100 x 50 rect gives (-100, 0).
      EXPECT_NEAR(-c.pivot.x * c.canvasRect.w, local.x, 1e-3f);
      EXPECT_NEAR(-c.pivot.y * c.canvasRect.h, local.y, 1e-3f);
      // Turning y over swaps the bottom edge for the top one, so the height has to come off too: y
      // 20 with height 50 becomes 1280 - 20 - 50 = 1210.
      ExpectRectNear({c.canvasRect.x, 1280 - c.canvasRect.y - c.canvasRect.h, c.canvasRect.w, c.canvasRect.h},
                     r.ScreenRect());
    }
  }
}

TEST_F(RectTransformLayout, TopLeftAnchoredChildSitsBelowItsParentsTopEdge) {
  GameObject& canvas = MakeCanvas();
  RectTransform& panel = MakeRect(&canvas, "Panel");
  panel.SetSizeDelta({600, 900});  // centred: screen rect (60, 190, 600, 900)
  RectTransform& label = MakeRect(&panel.GetGameObject(), "Label");
  label.SetAnchors({0, 1}, {0, 1});
  label.SetPivot({0, 1});
  label.SetAnchoredPosition({36, -292});
  label.SetSizeDelta({200, 80});

  // On screen the label starts at 60 + 36 = 96 and 190 + 292 = 482. On the canvas the panel's top
  // edge is at 1280 - 190 = 1090, so the label's bottom is 1090 - 292 - 80 = 718.
  ExpectRectNear({96, 482, 200, 80}, label.ScreenRect());
  ExpectRectNear({96, 718, 200, 80}, label.CanvasRect());
  EXPECT_EQ((Vec2{196, 522}), label.ScreenCenter());
}

TEST_F(RectTransformLayout, NestedRectsUseTheParentsRectangleNotItsPivot) {
  GameObject& canvas = MakeCanvas();
  RectTransform& panel = MakeRect(&canvas, "Panel");
  panel.SetAnchors({0, 0}, {0, 0});
  panel.SetPivot({0, 0});
  panel.SetAnchoredPosition({100, 200});
  panel.SetSizeDelta({400, 300});
  RectTransform& inset = MakeRect(&panel.GetGameObject(), "Inset");
  inset.SetAnchors({0, 0}, {1, 1});
  // With stretched anchors a negative delta is a margin shared by both sides: 20 less in width is
  // 10 at the left and 10 at the right.
  inset.SetSizeDelta({-20, -20});
  // A plain object in between adds nothing to the layout.
  GameObject& group = CurrentRoom().CreateObject("Group", &inset.GetGameObject());
  RectTransform& badge = MakeRect(&group, "Badge");
  badge.SetAnchors({1, 0}, {1, 0});
  badge.SetPivot({1, 0});
  badge.SetAnchoredPosition({-5, 5});
  badge.SetSizeDelta({50, 40});

  ExpectRectNear({100, 200, 400, 300}, panel.CanvasRect());
  ExpectRectNear({110, 210, 380, 280}, inset.CanvasRect());
  // The inset's bottom-right corner is (490, 210). The offset (-5, 5) puts the badge's pivot at
  // (485, 215), and its width of 50 then reaches left to 435.
  ExpectRectNear({435, 215, 50, 40}, badge.CanvasRect());
  // The parent size is the inset's, found past the group that has no rectangle.
  EXPECT_EQ((Vec2{380, 280}), badge.ParentSize());
}

struct ScaleCase {
  const char* name;
  Vec2 pivot;
  Vec2 scale;
  Rect canvasRect;
};

TEST_F(RectTransformLayout, ScaleGrowsTheRectAboutItsPivot) {
  // A 100 x 50 rect whose pivot point is the canvas centre (360, 640).
  const ScaleCase cases[] = {
      {"centre pivot, doubled", {0.5f, 0.5f}, {2, 2}, {260, 590, 200, 100}},
      {"top-left pivot, halved", {0, 1}, {0.5f, 0.5f}, {360, 615, 50, 25}},
      {"bottom-right pivot, wider only", {1, 0}, {1.5f, 1}, {210, 640, 150, 50}},
      {"mirrored keeps its area", {0.5f, 0.5f}, {-1, 1}, {310, 615, 100, 50}},
  };
  GameObject& canvas = MakeCanvas();
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& r = MakeRect(&canvas);
    r.SetPivot(c.pivot);
    r.SetSizeDelta({100, 50});
    r.GetGameObject().GetTransform().SetLocalScale(c.scale);
    ExpectRectNear(c.canvasRect, r.CanvasRect());
    EXPECT_EQ((Vec2{100, 50}), r.Size()) << "the layout size is unscaled";
  }
}

TEST_F(RectTransformLayout, ParentScaleCarriesDownToChildren) {
  GameObject& canvas = MakeCanvas();
  RectTransform& button = MakeRect(&canvas, "Button");
  button.SetSizeDelta({200, 200});
  button.GetGameObject().GetTransform().SetLocalScale({2, 2});
  RectTransform& icon = MakeRect(&button.GetGameObject(), "Icon");
  icon.SetAnchors({0, 1}, {0, 1});
  icon.SetPivot({0, 1});
  icon.SetAnchoredPosition({10, -10});
  icon.SetSizeDelta({20, 20});
  RectTransform& dot = MakeRect(&icon.GetGameObject(), "Dot");
  dot.SetAnchors({0, 0}, {1, 1});
  dot.GetGameObject().GetTransform().SetLocalScale({0.5f, 0.5f});

  // The button covers (160, 440)-(560, 840); the icon's offset and size double with it.
  ExpectRectNear({160, 440, 400, 400}, button.CanvasRect());
  // The button's top-left corner is (160, 840). Doubled, the offset gives (180, 820) and the size
  // 40 x 40, so the bottom is at 780.
  ExpectRectNear({180, 780, 40, 40}, icon.CanvasRect());
  // The dot's own 0.5 cancels the button's 2, leaving 20 x 20 about the icon's centre (200, 800).
  ExpectRectNear({190, 790, 20, 20}, dot.CanvasRect());
}

// Rectangles are worked out once and kept; a change two levels up still reaches a rectangle
// read before it, size and scale included.
TEST_F(RectTransformLayout, RectangleReadBeforeAChangeAboveItFollowsTheChange) {
  GameObject& canvas = MakeCanvas();
  RectTransform& panel = MakeRect(&canvas, "Panel");
  panel.SetSizeDelta({400, 400});  // (160, 440)-(560, 840)
  RectTransform& row = MakeRect(&panel.GetGameObject(), "Row");
  row.SetAnchors({0, 0}, {1, 1});
  row.SetSizeDelta({-40, -40});
  RectTransform& label = MakeRect(&row.GetGameObject(), "Label");
  label.SetAnchors({0, 0}, {1, 0.5f});
  // This read matters as much as its result: without it the later checks would not show that an
  // already computed rectangle is renewed.
  ExpectRectNear({180, 460, 360, 180}, label.CanvasRect());
  EXPECT_EQ((Vec2{360, 180}), label.Size());
  EXPECT_EQ((Vec2{360, 360}), label.ParentSize());

  panel.SetSizeDelta({600, 200});  // (60, 540)-(660, 740)
  ExpectRectNear({80, 560, 560, 80}, label.CanvasRect());
  EXPECT_EQ((Vec2{560, 80}), label.Size());
  EXPECT_EQ((Vec2{560, 160}), label.ParentSize());

  panel.GetGameObject().GetTransform().SetLocalScale({0.5f, 0.5f});  // (210, 590)-(510, 690)
  // Halved about the panel's centre, the row covers (220, 600) with 280 x 80, and the label is its
  // lower half.
  ExpectRectNear({220, 600, 280, 40}, label.CanvasRect());
  EXPECT_EQ((Vec2{560, 80}), label.Size()) << "the layout size is unscaled";
  EXPECT_EQ((Vec2{0.5f, 0.5f}), label.ParentCanvasScale());
  ExpectRectNear({220, 640, 280, 40}, label.ScreenRect());
}

TEST_F(RectTransformLayout, SetSizeAccountsForStretchedAnchors) {
  GameObject& canvas = MakeCanvas();
  RectTransform& panel = MakeRect(&canvas, "Panel");
  panel.SetSizeDelta({500, 400});
  RectTransform& bar = MakeRect(&panel.GetGameObject(), "Bar");
  bar.SetAnchors({0, 0.25f}, {1, 0.25f});
  bar.SetSize({460, 30});
  // SetSize stores the difference from the anchor span: 460 - 500 = -40 across. The vertical
  // anchors coincide, so the height of 30 is stored as it is.
  EXPECT_EQ((Vec2{-40, 30}), bar.SizeDelta());
  EXPECT_EQ((Vec2{460, 30}), bar.Size());
  ExpectRectNear({130, 525, 460, 30}, bar.CanvasRect());
}

TEST_F(RectTransformLayout, CanvasIsAlwaysTheWholeCanvas) {
  GameObject& canvas = MakeCanvas();
  RectTransform* r = canvas.GetRectTransform();
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(r, canvas.GetComponent<RectTransform>());
  // None of the setters below, nor the scale, may show in the canvas's rectangle.
  r->SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
  r->SetAnchoredPosition({50, 50});
  r->SetSizeDelta({10, 10});
  r->SetSize({10, 10});
  canvas.GetTransform().SetLocalScale({0.5f, 0.5f});
  ExpectRectNear({0, 0, 720, 1280}, r->CanvasRect());
  // Also when the rect came first and the canvas later.
  GameObject& late = CurrentRoom().CreateObject("Late");
  late.AddComponent<RectTransform>().SetSizeDelta({10, 10});
  late.AddComponent<Canvas>();
  ExpectRectNear({0, 0, 720, 1280}, late.GetRectTransform()->CanvasRect());
}
