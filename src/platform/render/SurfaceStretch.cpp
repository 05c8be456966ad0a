#include "platform/render/SurfaceStretch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
bool Layout32(const SDL_Surface* s) {
  const uint32_t f = s->format->format;
  return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
}

// Where destination pixel `i` (of `span` covering `size` source pixels) samples: the source
// pixel at or left of its centre and the weight (0..256) of the one after it.
void Taps(int i, int span, int size, int& first, int& weight) {
  // Fixed point, 8 bits: the centre of pixel i maps to (i + 0.5) * size / span - 0.5.
  const int64_t at = ((2 * static_cast<int64_t>(i) + 1) * size * 256) / (2 * static_cast<int64_t>(span)) - 128;
  if (at <= 0) {
    first = 0;
    weight = 0;
    return;
  }
  first = static_cast<int>(at >> 8);
  weight = static_cast<int>(at & 255);
  if (first >= size - 1) {
    first = size - 1;
    weight = 0;
  }
}

inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  // Two channels at a time: red and blue, then green (and the unused top byte).
  const uint32_t rb = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const uint32_t g = ((((a >> 8) & 0xFF00FFu) * (256 - w) + ((b >> 8) & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  return rb | (g << 8);
}
}  // namespace

bool SurfaceStretch::Bilinear(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect& shown, const SDL_Rect& part) {
  if (!Layout32(from) || !Layout32(to) || from->w <= 0 || from->h <= 0) return false;
  SDL_Rect area;
  const SDL_Rect whole{0, 0, to->w, to->h};
  SDL_Rect inside;
  if (!SDL_IntersectRect(&shown, &whole, &inside) || !SDL_IntersectRect(&part, &inside, &area)) return true;
  const auto* src = static_cast<const uint8_t*>(from->pixels);
  auto* dst = static_cast<uint8_t*>(to->pixels);
  if (shown.w == from->w && shown.h == from->h) {
    // Shown at its own size: a plain copy of the rows.
    for (int y = area.y; y < area.y + area.h; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y - shown.y) * from->pitch) + (area.x - shown.x);
      auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * to->pitch) + area.x;
      for (int x = 0; x < area.w; ++x) out[x] = in[x] | 0xFF000000u;
    }
    return true;
  }
  std::vector<int> column(static_cast<size_t>(area.w)), columnWeight(static_cast<size_t>(area.w));
  for (int x = 0; x < area.w; ++x) Taps(area.x + x - shown.x, shown.w, from->w, column[x], columnWeight[x]);
  for (int y = area.y; y < area.y + area.h; ++y) {
    int row = 0, rowWeight = 0;
    Taps(y - shown.y, shown.h, from->h, row, rowWeight);
    const auto* top = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(row) * from->pitch);
    const auto* bottom = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(std::min(row + 1, from->h - 1)) * from->pitch);
    auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * to->pitch) + area.x;
    for (int x = 0; x < area.w; ++x) {
      const int c = column[x];
      const int next = std::min(c + 1, from->w - 1);
      const uint32_t w = static_cast<uint32_t>(columnWeight[x]);
      const uint32_t upper = Mix(top[c], top[next], w);
      const uint32_t lower = Mix(bottom[c], bottom[next], w);
      out[x] = Mix(upper, lower, static_cast<uint32_t>(rowWeight)) | 0xFF000000u;
    }
  }
  return true;
}

SDL_Rect SurfaceStretch::Reach(int fromW, int fromH, const SDL_Rect& shown, const SDL_Rect& changed) {
  if (fromW <= 0 || fromH <= 0 || changed.w <= 0 || changed.h <= 0) return {0, 0, 0, 0};
  const double kx = static_cast<double>(shown.w) / fromW, ky = static_cast<double>(shown.h) / fromH;
  // A window pixel reads the two source pixels around its centre: one source pixel of slack on
  // each side covers them, and one window pixel more covers the rounding.
  SDL_Rect r;
  r.x = shown.x + static_cast<int>(std::floor((changed.x - 1) * kx)) - 1;
  r.y = shown.y + static_cast<int>(std::floor((changed.y - 1) * ky)) - 1;
  const int x1 = shown.x + static_cast<int>(std::ceil((changed.x + changed.w + 1) * kx)) + 1;
  const int y1 = shown.y + static_cast<int>(std::ceil((changed.y + changed.h + 1) * ky)) + 1;
  r.w = x1 - r.x;
  r.h = y1 - r.y;
  SDL_Rect out;
  if (!SDL_IntersectRect(&r, &shown, &out)) return {0, 0, 0, 0};
  return out;
}
