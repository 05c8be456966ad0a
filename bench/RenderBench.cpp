/*
 * Times the software renderer on rooms built in code, with sprites painted in code too. Each
 * benchmark puts its sprites in a library registered as a service of the context, hooks a Renderer
 * to an Engine, then registers and loads a room. The timed loops call RenderFrame directly and run
 * no engine frames, so they measure drawing alone. One benchmark draws an unchanging screen and
 * reports an error on any allocation or repeated label render; the other recolours its images
 * before each draw.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Fills a w x h RGBA image, four bytes a pixel and rows one after another, with red growing along
// x and green along y. The one border value is used for all sides, and 0 leaves the sprite without
// a border.
SpriteImage MakeSprite(const std::string& name, int w, int h, float border = 0) {
  SpriteImage s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &s.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = 160;
      // Soft round corners, as the game's art has: real alpha for the blender to chew on.
      const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
      // Alpha climbs by 40 a step away from the nearest corner: 0 on the corner pixel, 200 where
      // dx + dy is 5, opaque from 6 on.
      p[3] = dx + dy < 6 ? static_cast<uint8_t>((dx + dy) * 40) : 255;
    }
  for (float& b : s.border) b = border;
  return s;
}

// Anchor and pivot both sit at the parent's top left corner. Callers give y growing downwards
// while the anchored position grows upwards, hence the minus: {70, 58} becomes {70, -58}.
GameObject& Element(Room& room, GameObject& parent, Vec2 topLeft, Vec2 size) {
  GameObject& o = room.CreateObject("e", &parent);
  RectTransform& r = o.AddComponent<RectTransform>();
  r.SetAnchors({0, 1}, {0, 1});
  r.SetPivot({0, 1});
  r.SetAnchoredPosition({topLeft.x, -topLeft.y});
  r.SetSizeDelta(size);
  return o;
}

// A list screen: 60 rows of a panel, an icon, a progress bar and a label (300 UI elements), over
// 100 world sprites, some of them turning.
void BuildScreen(Room& room) {
  GameObject& cam = room.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  for (int i = 0; i < 100; ++i) {
    GameObject& o = room.CreateObject("coin");
    o.GetTransform().SetPosition({static_cast<float>(i % 10) * 0.7f - 3.2f, static_cast<float>(i / 10) * 1.2f - 5.6f});
    // Turns the first of every ten, by 0, 30, 60 and so on up to 270.
    if (i % 10 == 0) o.GetTransform().SetRotation(static_cast<float>(i) * 3.0f);
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.SetSprite(i % 2 ? "coin" : "card");
    s.SetSortingOrder(i % 3);
  }
  GameObject& canvas = room.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < 60; ++i) {
    // Four columns by fifteen rows, which just fit 720 x 1280: for i = 59 the panel starts at
    // {541, 1186} and ends at {711, 1266}.
    const Vec2 at{10.0f + static_cast<float>(i % 4) * 177.0f, 10.0f + static_cast<float>(i / 4) * 84.0f};
    GameObject& panel = Element(room, canvas, at, {170, 80});
    panel.AddComponent<Image>().SetSprite("panel");
    Image& icon = Element(room, panel, {8, 12}, {56, 56}).AddComponent<Image>();
    icon.SetSprite("icon");
    icon.SetPreserveAspect(true);
    // The bar's half-transparent track: no sprite, and the same rectangle as the bar created next.
    Element(room, panel, {70, 58}, {92, 12}).AddComponent<Image>().SetColor({0.2f, 0.2f, 0.2f, 0.5f});
    Image& bar = Element(room, panel, {70, 58}, {92, 12}).AddComponent<Image>();
    bar.SetSprite("bar");
    // The fill depends on the column: 0.25, 0.45, 0.65 or 0.85.
    bar.SetFillAmount(0.25f + static_cast<float>(i % 4) * 0.2f);
    Text& label = Element(room, panel, {70, 8}, {92, 44}).AddComponent<Text>();
    label.SetText("Item " + std::to_string(i) + "\nx" + std::to_string(i * 37));
    label.SetFontSize(16);
    label.SetColor({0.1f, 0.1f, 0.1f, 1});
  }
}

// One frame of that screen drawn by the software renderer at 720 x 1280, labels unchanged.
void BM_RenderSoftwareFrame(benchmark::State& state) {
  AppContext ctx;
  SpriteLibrary library;
  library.Add(MakeSprite("panel", 48, 48, 16));
  library.Add(MakeSprite("icon", 64, 64));
  library.Add(MakeSprite("bar", 92, 12));
  library.Add(MakeSprite("coin", 64, 64));
  library.Add(MakeSprite("card", 96, 64));
  ctx.SetService<SpriteLibrary>(&library);
  FontCatalog fonts;
  Engine engine(ctx);
  Renderer renderer(engine, fonts);
  engine.AddHook(&renderer);
  engine.Rooms().Register(0, "Screen", BuildScreen);
  engine.LoadRoomNow(0);
  // Untimed frames first, so that the first label renders and buffer growth fall before the two
  // baselines below are read.
  for (int i = 0; i < 3; ++i) renderer.RenderFrame();
  const uint64_t renders = renderer.Labels().RenderCount();
  const std::size_t before = AllocationCounter::Count();
  for (auto _ : state) benchmark::DoNotOptimize(renderer.RenderFrame());
  // Taken before the counters are filled in, since adding them allocates too.
  const std::size_t allocs = AllocationCounter::Count() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["commands"] = static_cast<double>(renderer.CommandCount());
  state.counters["label_renders"] = static_cast<double>(renderer.Labels().RenderCount() - renders);
  if (renderer.Labels().RenderCount() != renders) state.SkipWithError("an unchanged label was rendered again");
  if (allocs != 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_RenderSoftwareFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// The scaled copies the software renderer makes when a screen first shows: a panel stretched
// over most of the canvas and a picture shrunk a little, as the game room's first frame has
// them. Each iteration tints them anew, so every copy is made again.
void BM_RenderPiecesOfAFirstFrame(benchmark::State& state) {
  AppContext ctx;
  SpriteLibrary library;
  library.Add(MakeSprite("panel", 40, 40));
  library.Add(MakeSprite("picture", 400, 240));
  ctx.SetService<SpriteLibrary>(&library);
  FontCatalog fonts;
  Engine engine(ctx);
  Renderer renderer(engine, fonts);
  engine.AddHook(&renderer);
  Image* images[2] = {nullptr, nullptr};
  // Fills images through the reference capture, so the pointers are null until the room has been
  // loaded.
  engine.Rooms().Register(0, "Screen", [&](Room& room) {
    GameObject& canvas = room.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    images[0] = &Element(room, canvas, {44, 200}, {632, 432}).AddComponent<Image>();
    images[0]->SetSprite("panel");
    images[1] = &Element(room, canvas, {171, 634}, {378, 646}).AddComponent<Image>();
    images[1]->SetSprite("picture");
  });
  engine.LoadRoomNow(0);
  renderer.RenderFrame();
  int tint = 0;
  for (auto _ : state) {
    // Green runs from 0.5 to 0.995 in steps of 0.005 and starts over after 100 iterations;
    // consecutive frames never share a tint.
    const float g = 0.5f + static_cast<float>(tint++ % 100) / 200.0f;
    for (Image* image : images) image->SetColor({1, g, 1, 1});
    benchmark::DoNotOptimize(renderer.RenderFrame());
  }
  // Worked out from the two rectangles above, not measured: 273,024 + 244,188 = 517,212. It must
  // be changed along with their sizes.
  state.counters["pixels_made"] = 632.0 * 432 + 378.0 * 646;
}
BENCHMARK(BM_RenderPiecesOfAFirstFrame)->Unit(benchmark::kMillisecond);
