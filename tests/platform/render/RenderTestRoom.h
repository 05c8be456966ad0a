/*
 * Gives the render tests a loaded, empty room, a software renderer and helpers for filling the one
 * and reading the other. A test adds sprites to the library by name, builds a canvas with elements
 * under it, calls Draw and compares single pixels with the known colours. Elements are given as x,
 * y, width and height from the parent's top-left, which Place turns into the UI's upward y axis.
 * Loading room 0 again during a test gives a new empty room with the same engine and renderer.
 */
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/render/FontCatalog.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteImage.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// One pixel of a drawn frame.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
// Lets a failed comparison print the colour's three numbers instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The background colour, seen wherever nothing is drawn; InkBounds counts every other colour as
// ink.
constexpr Rgb kCream{0xFF, 0xF4, 0xE0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// An empty room drawn by the software back end, with helpers that lay UI out in screen
// coordinates (y down from the top-left) and make sprites of known colours.
class RenderTestRoom : public ::testing::Test {
public:
  RenderTestRoom() : engine(ctx), renderer(engine, fonts) {
    // Registered by address, so sprites that a test adds later reach the same library.
    ctx.SetService<SpriteLibrary>(&library);
    engine.AddHook(&renderer);  // as the application does: it hears of room changes
    // The builder does nothing, so loading room 0 yields a room without objects. The hook is added
    // before the load so that the renderer hears of this first room too.
    engine.Rooms().Register(0, "R", [](Room&) {});
    engine.LoadRoomNow(0);
  }

  Room& CurrentRoom() { return *engine.CurrentRoom(); }

  GameObject& MakeCanvas(int sortingOrder = 0) {
    GameObject& o = CurrentRoom().CreateObject("Canvas");
    o.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    return o;
  }

  // Puts `o`'s rectangle at `screen`, relative to its parent's top-left.
  static void Place(GameObject& o, Rect screen) {
    RectTransform* r = o.GetRectTransform();
    // Reuses a rectangle the object already has, so Place can also move an element.
    if (!r) r = &o.AddComponent<RectTransform>();
    // Both anchors sit on the parent's top-left corner. They coincide, so the size delta is the
    // full size: {100, 200, 200, 100} becomes position (100, -200) and size 200 x 100.
    r->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    r->SetPivot({0.0f, 1.0f});
    r->SetAnchoredPosition({screen.x, -screen.y});
    r->SetSizeDelta({screen.w, screen.h});
  }

  GameObject& MakeElement(GameObject& parent, const std::string& name, Rect screen) {
    GameObject& o = CurrentRoom().CreateObject(name, &parent);
    Place(o, screen);
    return o;
  }

  Image& MakeImage(GameObject& parent, const std::string& name, Rect screen, ::Color colour,
                   const std::string& sprite = "") {
    GameObject& o = MakeElement(parent, name, screen);
    Image& image = o.AddComponent<Image>();
    image.SetColor(colour);
    image.SetSprite(sprite);
    return image;
  }

  Text& MakeLabel(GameObject& parent, const std::string& name, Rect screen, const std::string& text,
                  ::Color colour = {0, 0, 0, 1}) {
    GameObject& o = MakeElement(parent, name, screen);
    Text& label = o.AddComponent<Text>();
    label.SetText(text);
    label.SetColor(colour);
    return label;
  }

  // A sprite whose left `split` columns are `left` and the rest `right`, opaque.
  static SpriteImage TwoTone(const std::string& name, int w, int h, Rgb left, Rgb right, int split = -1) {
    // By default the halves are equal: a 40-pixel-wide sprite has columns 0..19 in `left` and
    // 20..39 in `right`.
    if (split < 0) split = w / 2;
    SpriteImage s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb c = x < split ? left : right;
        // Rows are packed without padding, four bytes a pixel: in a 40-wide sprite, pixel (20, 1)
        // starts at byte (40 + 20) * 4 = 240.
        uint8_t* p = &s.rgba[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(c.r);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.b);
        p[3] = 255;
      }
    return s;
  }
  static SpriteImage Solid(const std::string& name, int w, int h, Rgb c) { return TwoTone(name, w, h, c, c); }

  SDL_Surface* Draw() {
    SDL_Surface* s = renderer.RenderFrame();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(s, nullptr);
    return s;
  }

  static Rgb PixelAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    // Reads a whole 32-bit pixel, so the surface must have four bytes per pixel. SDL_GetRGB then
    // finds the channels through the surface's own format, whatever their order.
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    Uint8 r, g, b;
    SDL_GetRGB(p, s->format, &r, &g, &b);
    return {r, g, b};
  }
  // Draws a new frame on every call; to probe several points of one frame, call Draw once and use
  // PixelAt.
  Rgb DrawnAt(int x, int y) { return PixelAt(Draw(), x, y); }

  // The smallest rectangle holding every pixel that is not the background; empty when none is.
  static SDL_Rect InkBounds(const SDL_Surface* s) {
    // Starts inside out, so the first inked pixel sets all four edges; x1 still at -1 afterwards
    // means there was none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (!(PixelAt(s, x, y) == kCream)) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (x1 < 0) return {0, 0, 0, 0};
    // The edges are inclusive, hence the + 1: ink in columns 100..299 is 200 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  // Declaration order matters: the engine is built on ctx, and the renderer on the engine and the
  // fonts. Destruction runs the other way, so the renderer goes first.
  AppContext ctx;
  FontCatalog fonts;
  SpriteLibrary library;
  Engine engine;
  Renderer renderer;
};
