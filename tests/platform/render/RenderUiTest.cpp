/*
 * Checks how UI elements turn into pixels: placement, tint and blending, drawing order, clipping,
 * the ways a sprite can fill its rectangle, and when drawing happens at all. The tests lay out a
 * small canvas, draw it and probe points chosen so that a wrong rule would give another colour,
 * often on both sides of an edge. Where a table of cases shares one test, the room is loaded again
 * for each case, so nothing from the case before is left on screen.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/RenderTestRoom.h"
#include "platform/render/TextRenderer.h"
#include "platform/runtime/LogCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView.h"

// Adds nothing to the shared room; it only gives these tests a suite name of their own.
class RenderUi : public RenderTestRoom {};

// The far edges are exclusive: 200 x 100 at (100, 200) covers columns 100..299 and rows 200..299.
// The probes take the corner pixels and the first pixel beyond each side.
TEST_F(RenderUi, AnImageFillsExactlyItsRectangle) {
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, "Red", {100, 200, 200, 100}, {1, 0, 0, 1});
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 200, 250), kRed);
  EXPECT_EQ(PixelAt(s, 100, 200), kRed);
  EXPECT_EQ(PixelAt(s, 299, 299), kRed);
  EXPECT_EQ(PixelAt(s, 99, 250), kCream);
  EXPECT_EQ(PixelAt(s, 300, 250), kCream);
  EXPECT_EQ(PixelAt(s, 200, 199), kCream);
  EXPECT_EQ(PixelAt(s, 200, 300), kCream);
}

TEST_F(RenderUi, ASpriteIsTintedAndBlendedOverWhatLiesBelow) {
  // A white sprite takes on exactly the tint, so the expected colours follow from the tint alone.
  library.Add(Solid("white", 8, 8, {255, 255, 255}));
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, "HalfBlack", {0, 0, 100, 100}, {0, 0, 0, 0.5f});
  MakeImage(canvas, "TintedSprite", {200, 0, 100, 100}, {0, 1, 0, 1}, "white");
  MakeImage(canvas, "HalfSprite", {400, 0, 100, 100}, {0, 0, 1, 0.5f}, "white");
  SDL_Surface* s = Draw();
  const Rgb half = PixelAt(s, 50, 50);
  // Half black over cream leaves half of each channel, 127, 122 and 112. The tolerance of 2 leaves
  // room for rounding in the blend.
  EXPECT_NEAR(half.r, 0xFF / 2, 2);
  EXPECT_NEAR(half.g, 0xF4 / 2, 2);
  EXPECT_NEAR(half.b, 0xE0 / 2, 2);
  EXPECT_EQ(PixelAt(s, 250, 50), kGreen);
  const Rgb blended = PixelAt(s, 450, 50);
  EXPECT_NEAR(blended.r, 0xFF / 2, 2);
  EXPECT_NEAR(blended.g, 0xF4 / 2, 2);
  // Blue is the one channel to which the tint adds: (224 + 255) / 2 = 239.
  EXPECT_NEAR(blended.b, (0xE0 + 255) / 2, 2);
}

TEST_F(RenderUi, LaterSiblingsAndChildrenAreInFront) {
  GameObject& canvas = MakeCanvas();
  // First covers 100..299 and Second 200..399 on both axes, so (250, 250) lies in both. Child
  // lands at 150..169 on screen, over its parent.
  Image& first = MakeImage(canvas, "First", {100, 100, 200, 200}, {1, 0, 0, 1});
  MakeImage(canvas, "Second", {200, 200, 200, 200}, {0, 0, 1, 1});
  MakeImage(first.GetGameObject(), "Child", {50, 50, 20, 20}, {0, 1, 0, 1});
  EXPECT_EQ(DrawnAt(250, 250), kBlue);
  EXPECT_EQ(DrawnAt(160, 160), kGreen);
  // Moves First behind Second in the sibling list, which puts it in front at the next draw.
  first.GetGameObject().SetAsLastSibling();
  EXPECT_EQ(DrawnAt(250, 250), kRed);
}

TEST_F(RenderUi, CanvasesDrawInSortingOrder) {
  // The canvas with the higher order is made first, so drawing in creation order would leave blue
  // on top and fail.
  GameObject& top = MakeCanvas(5);
  GameObject& bottom = MakeCanvas(0);
  MakeImage(top, "Top", {0, 0, 100, 100}, {1, 0, 0, 1});
  MakeImage(bottom, "Bottom", {0, 0, 100, 100}, {0, 0, 1, 1});
  EXPECT_EQ(DrawnAt(50, 50), kRed);
}

TEST_F(RenderUi, HiddenObjectsAndWhatIsBelowThemAreNotDrawn) {
  GameObject& canvas = MakeCanvas();
  Image& hidden = MakeImage(canvas, "Hidden", {0, 0, 100, 100}, {1, 0, 0, 1});
  GameObject& panel = MakeElement(canvas, "Panel", {200, 0, 200, 200});
  MakeImage(panel, "InPanel", {0, 0, 100, 100}, {0, 0, 1, 1});
  hidden.GetGameObject().SetActive(false);
  // InPanel stays active itself; only its parent is switched off. Switching the parent on again
  // must bring it back without touching it.
  panel.SetActive(false);
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 50, 50), kCream);
  EXPECT_EQ(PixelAt(s, 250, 50), kCream);
  panel.SetActive(true);
  EXPECT_EQ(DrawnAt(250, 50), kBlue);
}

// A clipping element at (100, 100, 200, 200) holds an image that reaches far beyond it.
TEST_F(RenderUi, MasksAndScrollViewWindowsClipWhatIsBelowThem) {
  struct Case {
    // Shown in the trace when a case fails.
    const char* name;
    // Makes the clipping element under `clipper` and returns the parent of the big image.
    std::function<GameObject&(RenderUi&, GameObject& clipper)> build;
  };
  const Case cases[] = {
      {"mask", [](RenderUi&, GameObject& c) -> GameObject& {
         c.AddComponent<Mask>();
         return c;
       }},
      {"scroll view viewport", [](RenderUi& t, GameObject& c) -> GameObject& {
         ScrollView& scroll = c.AddComponent<ScrollView>();
         GameObject& viewport = t.CurrentRoom().CreateObject("Viewport", &c);
         RectTransform& v = viewport.AddComponent<RectTransform>();
         // Stretches the viewport with the clipper, so the expected clip is the same as in the
         // other cases.
         v.SetAnchors({0, 0}, {1, 1});
         // Content is 800 tall in a 200-tall viewport and starts at its top-left, so the big image
         // lands on the same screen position as in the other cases.
         GameObject& content = t.MakeElement(viewport, "Content", {0, 0, 200, 800});
         scroll.SetViewport(&v);
         scroll.SetContent(content.GetRectTransform());
         return content;
       }},
      {"scroll view without viewport", [](RenderUi&, GameObject& c) -> GameObject& {
         // With no viewport set, the scroll view has to clip to its own rectangle.
         c.AddComponent<ScrollView>();
         return c;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    GameObject& canvas = MakeCanvas();
    GameObject& clipper = MakeElement(canvas, "Clipper", {100, 100, 200, 200});
    GameObject& holder = c.build(*this, clipper);
    // Reaches from 40 to 439 on screen on both axes, so it covers every probe except the one for
    // After; the cream ones can only come from the clip.
    MakeImage(holder, "Big", {-60, -60, 400, 400}, {1, 0, 0, 1});
    // Drawn after the clipped subtree: the clip must be over by then.
    MakeImage(canvas, "After", {0, 0, 40, 40}, {0, 0, 1, 1});
    SDL_Surface* s = Draw();
    // Columns and rows 100..299 are inside the clip, so these two probes are its first and last
    // corner pixels and 99 and 300 are just outside.
    EXPECT_EQ(PixelAt(s, 100, 100), kRed);
    EXPECT_EQ(PixelAt(s, 299, 299), kRed);
    EXPECT_EQ(PixelAt(s, 99, 150), kCream);
    EXPECT_EQ(PixelAt(s, 150, 99), kCream);
    EXPECT_EQ(PixelAt(s, 300, 150), kCream);
    EXPECT_EQ(PixelAt(s, 150, 300), kCream);
    EXPECT_EQ(PixelAt(s, 20, 20), kBlue);
  }
}

TEST_F(RenderUi, NestedMasksClipToWhereTheyOverlap) {
  GameObject& canvas = MakeCanvas();
  GameObject& outer = MakeElement(canvas, "Outer", {100, 100, 200, 200});
  outer.AddComponent<Mask>();
  GameObject& inner = MakeElement(outer, "Inner", {100, 100, 200, 200});  // 200..400 on screen
  inner.AddComponent<Mask>();
  // Spans -100..699 on screen, far past both masks. What remains is their overlap, 200..299 on
  // both axes.
  MakeImage(inner, "Big", {-300, -300, 800, 800}, {1, 0, 0, 1});
  MakeImage(outer, "AfterInner", {0, 0, 50, 50}, {0, 0, 1, 1});  // back to the outer clip only
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 250, 250), kRed);
  EXPECT_EQ(PixelAt(s, 150, 250), kCream);  // inside the outer mask only
  EXPECT_EQ(PixelAt(s, 350, 250), kCream);  // inside the inner mask only
  EXPECT_EQ(PixelAt(s, 120, 120), kBlue);
}

TEST_F(RenderUi, FillAmountDrawsOnlyTheLeftPartOfTheSprite) {
  // Red on the left half, blue on the right: cutting must drop the blue, not squeeze it in.
  library.Add(TwoTone("bar", 40, 10, kRed, kBlue));
  // One row for a textured image and one for a plain one, as both must be cut at the same place.
  struct Case {
    const char* name;
    const char* sprite;
    ::Color colour;
    Rgb drawnColour;
  };
  const Case cases[] = {{"sprite", "bar", {1, 1, 1, 1}, kRed}, {"plain rectangle", "", {0, 1, 0, 1}, kGreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.LoadRoomNow(0);
    GameObject& canvas = MakeCanvas();
    Image& bar = MakeImage(canvas, "Bar", {100, 100, 200, 50}, c.colour, c.sprite);
    // Half of the 200-pixel width leaves columns 100..199. At x = 190 a squeezed sprite would
    // already show its blue half, while a cut one is still red.
    bar.SetFillAmount(0.5f);
    SDL_Surface* s = Draw();
    EXPECT_EQ(PixelAt(s, 101, 125), c.drawnColour);
    EXPECT_EQ(PixelAt(s, 190, 125), c.drawnColour);
    EXPECT_EQ(PixelAt(s, 201, 125), kCream);
    EXPECT_EQ(PixelAt(s, 290, 125), kCream);
  }
}

TEST_F(RenderUi, NineSlicedSpritesKeepTheirBorders) {
  // A 30 x 30 frame: a 10-pixel red border around a blue middle.
  SpriteImage frame = Solid("frame", 30, 30, kRed);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) {
      // Only red and blue are written: green is already 0 and alpha 255 from Solid.
      uint8_t* p = &frame.rgba[(y * 30 + x) * 4];
      p[0] = 0;
      p[2] = 255;
    }
  // The same 10-pixel border on all four sides. It is set before the sprite goes into the library.
  for (float& b : frame.border) b = 10;
  library.Add(frame);
  GameObject& canvas = MakeCanvas();
  // The borders keep their 10 pixels, so the blue middle grows from 10 x 10 to 280 x 100, at x
  // 110..389 and y 110..209. Plain stretching would make the left border 100 pixels wide, and
  // (115, 160) would be red.
  MakeImage(canvas, "Panel", {100, 100, 300, 120}, {1, 1, 1, 1}, "frame");
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 105, 160), kRed);   // left border, 10 wide whatever the panel's width
  EXPECT_EQ(PixelAt(s, 115, 160), kBlue);  // stretched middle
  EXPECT_EQ(PixelAt(s, 385, 160), kBlue);
  EXPECT_EQ(PixelAt(s, 395, 160), kRed);
  EXPECT_EQ(PixelAt(s, 250, 105), kRed);
  EXPECT_EQ(PixelAt(s, 250, 215), kRed);
  EXPECT_EQ(PixelAt(s, 250, 115), kBlue);
}

TEST_F(RenderUi, PreserveAspectFitsTheSpriteInsideItsRectangle) {
  library.Add(Solid("wide", 20, 10, kRed));
  GameObject& canvas = MakeCanvas();
  // The scale is the smaller of 200 / 20 and 200 / 10, that is 10. The 100 rows left over are
  // split evenly, 50 above and 50 below.
  MakeImage(canvas, "Icon", {100, 100, 200, 200}, {1, 1, 1, 1}, "wide").SetPreserveAspect(true);
  SDL_Surface* s = Draw();
  // 200 x 100, centred: rows 150..249.
  EXPECT_EQ(PixelAt(s, 200, 200), kRed);
  EXPECT_EQ(PixelAt(s, 101, 151), kRed);
  EXPECT_EQ(PixelAt(s, 200, 140), kCream);
  EXPECT_EQ(PixelAt(s, 200, 260), kCream);
}

TEST_F(RenderUi, ADisabledButtonIsGreyed) {
  library.Add(Solid("white", 8, 8, {255, 255, 255}));
  GameObject& canvas = MakeCanvas();
  Image& enabled = MakeImage(canvas, "On", {0, 0, 100, 100}, {1, 1, 1, 1}, "white");
  enabled.GetGameObject().AddComponent<Button>();
  Image& disabled = MakeImage(canvas, "Off", {200, 0, 100, 100}, {1, 1, 1, 1}, "white");
  disabled.GetGameObject().AddComponent<Button>().SetInteractable(false);
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 50, 50), (Rgb{255, 255, 255}));
  // About three quarters of 255 in every channel. The equal channels also show that the button
  // stays opaque, as cream shining through would tint the grey.
  EXPECT_EQ(PixelAt(s, 250, 50), (Rgb{191, 191, 191}));
}

TEST_F(RenderUi, AnUnknownSpriteIsAPlainRectangleReportedOnce) {
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, "Lost", {0, 0, 100, 100}, {0, 0, 1, 1}, "no_such_sprite");
  // Starts capturing before the first draw, so the count covers both frames: the image is drawn
  // each time, but the warning comes once.
  LogCapture log;
  EXPECT_EQ(DrawnAt(50, 50), kBlue);
  EXPECT_EQ(DrawnAt(50, 50), kBlue);
  EXPECT_EQ(log.Count("no_such_sprite", LogLevel::Warning), 1) << log.Text();
}

TEST_F(RenderUi, AReplacedSpriteIsDrawnAfresh) {
  library.Add(Solid("icon", 8, 8, kRed));
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, "Icon", {0, 0, 100, 100}, {1, 1, 1, 1}, "icon");
  EXPECT_EQ(DrawnAt(50, 50), kRed);
  // Same name, new pixels. The image itself is not touched, so the next frame must notice the
  // change in the library and not reuse the red picture.
  library.Add(Solid("icon", 8, 8, kBlue));
  EXPECT_EQ(DrawnAt(50, 50), kBlue);
}

TEST_F(RenderUi, HeadlessFramesDrawNothingUntilAskedTo) {
  GameObject& canvas = MakeCanvas();
  MakeLabel(canvas, "Label", {0, 0, 300, 60}, "hello");
  // No window is attached, so running the engine must neither render label text nor record draw
  // commands; both counters stay at 0.
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_EQ(renderer.Labels().RenderCount(), 0u);
  EXPECT_EQ(renderer.CommandCount(), 0u);
  // Asking for a frame is what renders the label, and exactly once.
  Draw();
  EXPECT_EQ(renderer.Labels().RenderCount(), 1u);
}
