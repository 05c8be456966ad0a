#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "RenderTestRoom.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"

namespace {

// The window drawn in software, on SDL's display-less video driver: its pixels are a plain
// surface the test can read.
class RenderSoftwareWindow : public RenderTestRoom {
protected:
  RenderSoftwareWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    library.Add(TwoTone("card", 40, 20, kRed, kBlue));
    library.Add(Solid("back", 8, 8, {30, 140, 90}));
    GameObject& cam = CurrentRoom().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetOrthographicSize(6.4f);
    walker = &CurrentRoom().CreateObject("walker");
    walker->GetTransform().SetPosition({0.3f, -1.0f});
    walker->AddComponent<SpriteRenderer>().SetSprite("card");
    GameObject& canvas = MakeCanvas();
    panel = &MakeImage(canvas, "panel", {100, 300, 500, 400}, {1, 1, 1, 0.8f}, "back");
    label = &MakeLabel(panel->GetGameObject(), "label", {10, 10, 280, 40}, "Score 10");
  }
  ~RenderSoftwareWindow() override {
    renderer.DetachWindow();
    if (window) SDL_DestroyWindow(window);
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Open(int w, int h) {
    ASSERT_TRUE(started) << SDL_GetError();
    window = SDL_CreateWindow("t", 0, 0, w, h, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    std::string error;
    ASSERT_TRUE(renderer.AttachWindow(window, RendererChoice::Kind::Software, error)) << error;
    ASSERT_TRUE(renderer.WindowInSoftware());
  }

  std::vector<uint8_t> Shown() {
    const SDL_Surface* s = SDL_GetWindowSurface(window);
    std::vector<uint8_t> out;
    if (!s) return out;
    // The pixels' unused top byte is not part of the picture.
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        for (int k = 0; k < 3; ++k) out.push_back(static_cast<uint8_t>(row[x] >> (8 * k)));
    }
    return out;
  }

  bool started = false;
  SDL_Window* window = nullptr;
  GameObject* walker = nullptr;
  Image* panel = nullptr;
  Text* label = nullptr;
};

// Frames sent to the window in part, after each kind of change, show exactly what the window
// shows when the whole frame is sent again.
TEST_F(RenderSoftwareWindow, EveryFrameSentInPartIsTheWholeFrame) {
  Open(400, 700);  // letter-boxed and scaled down
  const std::function<void()> changes[] = {
      [&] { walker->GetTransform().SetPosition({0.8f, -0.7f}); },
      [&] { walker->GetTransform().SetRotation(33.0f); },
      [&] { label->SetText("Score 11"); },
      [&] { panel->SetColor({1, 0.5f, 0.5f, 0.6f}); },
      [&] { panel->GetGameObject().SetActive(false); },
      [&] { panel->GetGameObject().SetActive(true); },
  };
  engine.RunFrame(1.0 / 60.0);
  ASSERT_EQ(renderer.WindowFramesDrawn(), 1u);
  int step = 0;
  for (const auto& change : changes) {
    SCOPED_TRACE(step++);
    change();
    const uint64_t before = renderer.WindowFramesDrawn();
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(renderer.WindowFramesDrawn(), before + 1);
    const std::vector<uint8_t> partly = Shown();
    renderer.Invalidate();
    engine.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(partly == Shown()) << "the window sent in part differs from the whole frame";
  }
  // Nothing changed: nothing is drawn or sent.
  const uint64_t still = renderer.WindowFramesDrawn();
  engine.RunFrame(1.0 / 60.0);
  EXPECT_EQ(renderer.WindowFramesDrawn(), still);
}

// At the canvas's own size the window shows the screenshot pixel for pixel, and a click maps
// back to the canvas point under it.
TEST_F(RenderSoftwareWindow, AtItsOwnSizeTheWindowIsTheScreenshot) {
  Open(720, 1280);
  engine.RunFrame(1.0 / 60.0);
  const std::vector<uint8_t> shown = Shown();
  const SDL_Surface* shot = Draw();
  ASSERT_NE(shot, nullptr);
  std::vector<uint8_t> expected;
  for (int y = 0; y < shot->h; ++y)
    for (int x = 0; x < shot->w; ++x) {
      const Rgb c = PixelAt(shot, x, y);
      expected.insert(expected.end(), {static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.r)});
    }
  EXPECT_TRUE(shown == expected);
  const Vec2 p = renderer.WindowPointToCanvas(100, 300);
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 300);
}

TEST_F(RenderSoftwareWindow, PointsInALetterBoxedWindowMapToTheCanvas) {
  Open(800, 1000);  // the canvas is 563 x 1000, 118 pixels in from the left
  engine.RunFrame(1.0 / 60.0);
  const struct {
    float x, y, canvasX, canvasY;
  } cases[] = {{118, 0, 0, 0}, {399.5f, 500, 360, 640}, {681, 1000, 720, 1280}, {0, 500, -150.9f, 640}};
  for (const auto& c : cases) {
    const Vec2 p = renderer.WindowPointToCanvas(c.x, c.y);
    EXPECT_NEAR(p.x, c.canvasX, 0.5f) << c.x;
    EXPECT_NEAR(p.y, c.canvasY, 0.5f) << c.y;
  }
  const Vec2 f = renderer.WindowFingerToCanvas(0.5f, 0.5f);
  EXPECT_NEAR(f.x, 360.6f, 0.1f);  // the window's middle, 400, is half a pixel right of the canvas's
  EXPECT_NEAR(f.y, 640, 0.5f);
}

}  // namespace
