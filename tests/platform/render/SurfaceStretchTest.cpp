#include "platform/render/SurfaceStretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Make(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888), &SDL_FreeSurface);
}

// A busy picture: every neighbouring pixel differs, so a sample taken from the wrong place shows.
void Pattern(SDL_Surface* s, uint32_t seed) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = (static_cast<uint32_t>(x * 37 + y * 11) * 2654435761u + seed) & 0xFFFFFFu;
  }
}

void Paint(SDL_Surface* s, const SDL_Rect& r, uint32_t colour) { SDL_FillRect(s, &r, colour); }

std::vector<uint8_t> Bytes(const SDL_Surface* s) {
  std::vector<uint8_t> out(static_cast<size_t>(s->pitch) * s->h);
  std::memcpy(out.data(), s->pixels, out.size());
  return out;
}

struct Case {
  const char* name;
  SDL_Rect shown;  // where the 720 x 1280 canvas sits in an 800 x 1400 window
  SDL_Rect changed;
};

// The window is sent only what a canvas change can reach: stretching that part onto the picture
// of the frame before must give, byte for byte, a stretch of the whole new canvas.
TEST(SurfaceStretch, APartStretchedAfterAChangeIsTheWholeStretch) {
  const Case cases[] = {
      {"half size, the idle avatar", {220, 380, 360, 640}, {200, 880, 90, 120}},
      {"half size, one pixel at a corner", {220, 380, 360, 640}, {719, 1279, 1, 1}},
      {"half size, odd edges", {220, 380, 360, 640}, {3, 5, 7, 9}},
      {"an uneven shrink", {3, 0, 787, 1399}, {100, 101, 33, 17}},
      {"its own size", {40, 60, 720, 1280}, {10, 10, 50, 50}},
      {"a small window", {0, 0, 91, 162}, {360, 600, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfacePtr canvas = Make(720, 1280), window = Make(800, 1400), fresh = Make(800, 1400);
    Pattern(canvas.get(), 1);
    Paint(window.get(), {0, 0, 800, 1400}, 0x123456);
    ASSERT_TRUE(SurfaceStretch::Bilinear(canvas.get(), window.get(), c.shown, c.shown));
    Paint(canvas.get(), c.changed, 0xFA0B07);
    const SDL_Rect part = SurfaceStretch::Reach(720, 1280, c.shown, c.changed);
    ASSERT_TRUE(SurfaceStretch::Bilinear(canvas.get(), window.get(), c.shown, part));
    Paint(fresh.get(), {0, 0, 800, 1400}, 0x123456);
    ASSERT_TRUE(SurfaceStretch::Bilinear(canvas.get(), fresh.get(), c.shown, c.shown));
    EXPECT_TRUE(Bytes(window.get()) == Bytes(fresh.get())) << "the part sent misses or differs from the whole";
    // And the part is a part: a small change is not the whole window again.
    EXPECT_LT(static_cast<long>(part.w) * part.h, static_cast<long>(c.shown.w) * c.shown.h / 4);
  }
}

TEST(SurfaceStretch, HalfSizeAveragesNeighboursAndLeavesTheLetterBoxAlone) {
  SurfacePtr canvas = Make(4, 2), window = Make(6, 1);
  auto* p = static_cast<uint32_t*>(canvas->pixels);
  const int pitch = canvas->pitch / 4;
  // Two pixels into one: 0 and 200 make 100, in each channel.
  p[0] = 0x000000, p[1] = 0xC8C8C8, p[2] = 0x646464, p[3] = 0x646464;
  p[pitch + 0] = 0x000000, p[pitch + 1] = 0xC8C8C8, p[pitch + 2] = 0x646464, p[pitch + 3] = 0x646464;
  Paint(window.get(), {0, 0, 6, 1}, 0xABCDEF);
  ASSERT_TRUE(SurfaceStretch::Bilinear(canvas.get(), window.get(), {2, 0, 2, 1}, {0, 0, 6, 1}));
  const auto* out = static_cast<const uint32_t*>(window->pixels);
  EXPECT_EQ(out[0] & 0xFFFFFFu, 0xABCDEFu);
  EXPECT_EQ(out[1] & 0xFFFFFFu, 0xABCDEFu);
  EXPECT_EQ(out[2] & 0xFFFFFFu, 0x646464u);
  EXPECT_EQ(out[3] & 0xFFFFFFu, 0x646464u);
  EXPECT_EQ(out[4] & 0xFFFFFFu, 0xABCDEFu);
}

TEST(SurfaceStretch, RefusesPixelsOfAnotherSize) {
  SurfacePtr canvas = Make(8, 8);
  SurfacePtr narrow(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565), &SDL_FreeSurface);
  EXPECT_FALSE(SurfaceStretch::Bilinear(canvas.get(), narrow.get(), {0, 0, 8, 8}, {0, 0, 8, 8}));
}

}  // namespace
