/*
 * Draws small two-coloured and white sprites through the real drawing path and reads single pixels
 * back, which pins down where the world lands on the screen. The fixture fills the sprite library
 * once. A test then makes a camera and sprites in the current room, draws, and probes points just
 * inside and just outside the edges it expects. With the camera at the origin, world (0, 0) is
 * pixel (360, 640), and world y grows upwards while pixel y grows downwards. Changes to a
 * transform or renderer show only in the next draw, so the tests draw again after each change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/RenderTestRoom.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"

// A camera showing 100 canvas units per world unit, and a 40 x 20 pixel sprite at 100 pixels
// a unit (so 40 x 20 on screen at scale 1), red on its left half and blue on its right.
class RenderWorld : public RenderTestRoom {
protected:
  // "corner" differs from "card" only in its pivot, so the two together tell a centre pivot from a
  // corner one. "white" takes a tint unchanged, because white times a colour is that colour.
  RenderWorld() {
    library.Add(TwoTone("card", 40, 20, kRed, kBlue));
    SpriteImage corner = TwoTone("corner", 40, 20, kRed, kBlue);
    corner.pivot = {0, 0};
    library.Add(corner);
    library.Add(Solid("white", 4, 4, {255, 255, 255}));
  }

  // The size is half the visible height in world units: 2 x 6.4 = 12.8 units over 1280 pixels
  // gives the 100 pixels a unit that the pixel numbers in these tests rest on.
  Camera& MakeCamera(Vec2 at = {}) {
    GameObject& o = CurrentRoom().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(at);
    Camera& c = o.AddComponent<Camera>();
    c.SetOrthographicSize(6.4f);
    return c;
  }

  SpriteRenderer& MakeSprite(const std::string& sprite, Vec2 at, GameObject* parent = nullptr) {
    GameObject& o = CurrentRoom().CreateObject(sprite, parent);
    o.GetTransform().SetPosition(at);
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.SetSprite(sprite);
    return s;
  }

  // Rounds to the nearest pixel instead of cutting off, so a float result such as 409.99998 still
  // probes column 410.
  static SDL_Point Round(Vec2 p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }
};

TEST_F(RenderWorld, ASpriteSitsAtItsCameraPointScaledByItsParents) {
  Camera& camera = MakeCamera({0.5f, 1.0f});
  MakeSprite("card", {1.0f, 2.0f});
  GameObject& parent = CurrentRoom().CreateObject("Big");
  parent.GetTransform().SetLocalScale({2, 2});
  MakeSprite("card", {-1.0f, -1.0f}, &parent);

  SDL_Surface* s = Draw();
  const SDL_Point p = Round(camera.WorldToScreen({1.0f, 2.0f}));
  // The sprite is 0.5 units right of the camera: 360 + 0.5 * 100 = 410. The check is fatal because
  // the probes below are all measured from this point.
  ASSERT_EQ(p.x, 410);
  EXPECT_EQ(PixelAt(s, p.x - 19, p.y), kRed);
  EXPECT_EQ(PixelAt(s, p.x - 1, p.y), kRed);
  EXPECT_EQ(PixelAt(s, p.x + 1, p.y), kBlue);
  EXPECT_EQ(PixelAt(s, p.x + 19, p.y), kBlue);
  EXPECT_EQ(PixelAt(s, p.x - 21, p.y), kCream);
  EXPECT_EQ(PixelAt(s, p.x + 21, p.y), kCream);
  EXPECT_EQ(PixelAt(s, p.x, p.y - 11), kCream);
  EXPECT_EQ(PixelAt(s, p.x, p.y + 11), kCream);

  // The parent's scale of 2 makes the card 80 x 40 on screen, so its edges lie 40 and 20 pixels
  // from its centre: 39 is still inside and 41 is outside.
  const SDL_Point q = Round(camera.WorldToScreen(parent.Children()[0]->GetTransform().Position()));
  EXPECT_EQ(PixelAt(s, q.x - 39, q.y), kRed);
  EXPECT_EQ(PixelAt(s, q.x + 39, q.y + 19), kBlue);
  EXPECT_EQ(PixelAt(s, q.x + 41, q.y), kCream);
}

// A flip and a negative x scale each mirror the sprite, and together they cancel out. The probes
// at 350 and 370 lie 10 pixels either side of the centre, one in each colour half.
TEST_F(RenderWorld, MirroredSpritesSwapTheirSides) {
  struct Case {
    const char* name;
    bool flipX;
    float scaleX;
    Rgb left;
  };
  const Case cases[] = {{"plain", false, 1, kRed},
                        {"flipped", true, 1, kBlue},
                        {"negative scale", false, -1, kBlue},
                        {"flipped and negative", true, -1, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads the room anew for each case, so the camera and card of the case before do not take
    // part in this drawing.
    engine.LoadRoomNow(0);
    MakeCamera();
    SpriteRenderer& card = MakeSprite("card", {0, 0});
    card.GetGameObject().GetTransform().SetFlipX(c.flipX);
    card.GetGameObject().GetTransform().SetLocalScale({c.scaleX, 1});
    SDL_Surface* s = Draw();
    EXPECT_EQ(PixelAt(s, 350, 640), c.left);
    EXPECT_EQ(PixelAt(s, 370, 640), c.left == kRed ? kBlue : kRed);
  }
}

// Unflipped, the sprite covers x 360 to 400 and y 620 to 640, up and right from its pivot.
// Flipped, it covers x 320 to 360: the pivot stays put, red stays next to it and blue moves to the
// far side.
TEST_F(RenderWorld, AMirroredSpriteTurnsOverAtItsPivot) {
  MakeCamera();
  SpriteRenderer& card = MakeSprite("corner", {0, 0});  // pivot at its bottom-left corner
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 365, 630), kRed);
  EXPECT_EQ(PixelAt(s, 395, 630), kBlue);
  EXPECT_EQ(PixelAt(s, 355, 630), kCream);
  card.GetGameObject().GetTransform().SetFlipX(true);
  s = Draw();
  EXPECT_EQ(PixelAt(s, 355, 630), kRed);
  EXPECT_EQ(PixelAt(s, 325, 630), kBlue);
  EXPECT_EQ(PixelAt(s, 365, 630), kCream);
}

TEST_F(RenderWorld, APositiveTurnIsCounterClockwiseOnScreen) {
  MakeCamera();
  SpriteRenderer& card = MakeSprite("card", {0, 0});
  card.GetGameObject().GetTransform().SetRotation(90);
  SDL_Surface* s = Draw();
  // The blue right half now points up the screen.
  EXPECT_EQ(PixelAt(s, 360, 625), kBlue);
  // Turned by 90 degrees, the card covers x 350 to 370 and y 620 to 660, which is why (345, 640),
  // inside the unturned card, is now background.
  EXPECT_EQ(PixelAt(s, 360, 655), kRed);
  EXPECT_EQ(PixelAt(s, 345, 640), kCream);
}

// The front sprite is made first, so at first only its sorting order can put it on top. Once the
// orders tie, creation order decides and the result turns round.
TEST_F(RenderWorld, HigherSortingOrdersAreInFrontThenLaterObjects) {
  MakeCamera();
  SpriteRenderer& front = MakeSprite("white", {0, 0});
  front.SetSortingOrder(2);
  front.SetColor({1, 0, 0, 1});
  SpriteRenderer& back = MakeSprite("white", {0, 0});
  back.SetSortingOrder(1);
  back.SetColor({0, 0, 1, 1});
  EXPECT_EQ(DrawnAt(360, 640), kRed);
  back.SetSortingOrder(2);  // a tie: the later object is in front
  EXPECT_EQ(DrawnAt(360, 640), kBlue);
}

TEST_F(RenderWorld, TintAndAlphaColourTheSprite) {
  MakeCamera();
  MakeSprite("white", {0, 0}).SetColor({0, 1, 0, 1});
  MakeSprite("white", {1, 0}).SetColor({0, 0, 0, 0.5f});
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 360, 640), kGreen);
  // Half-transparent black leaves half of the background's red, about 127 of 255. The tolerance of
  // 2 allows for rounding in the blend.
  EXPECT_NEAR(PixelAt(s, 460, 640).r, 0xFF / 2, 2);
}

// The UI image is probed in the same drawing as the missing sprite, which shows that only the
// world depends on a camera and that the frame was drawn at all.
TEST_F(RenderWorld, NoWorldIsDrawnWithoutACameraNorWhenHidden) {
  SpriteRenderer& card = MakeSprite("card", {0, 0});
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, "Ui", {0, 0, 50, 50}, {0, 0, 1, 1});
  SDL_Surface* s = Draw();
  EXPECT_EQ(PixelAt(s, 350, 640), kCream);
  EXPECT_EQ(PixelAt(s, 25, 25), kBlue);
  MakeCamera();
  EXPECT_EQ(DrawnAt(350, 640), kRed);
  card.GetGameObject().SetActive(false);
  EXPECT_EQ(DrawnAt(350, 640), kCream);
}

TEST_F(RenderWorld, TheUiIsDrawnOverTheWorld) {
  MakeCamera();
  MakeSprite("white", {0, 0}).SetColor({1, 0, 0, 1});
  GameObject& canvas = MakeCanvas();
  MakeImage(canvas, "Cover", {300, 600, 100, 100}, {0, 0, 1, 1});
  EXPECT_EQ(DrawnAt(360, 640), kBlue);
}
