#include "platform/render/PieceCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"

namespace {
// Frames a piece is kept without being drawn: long enough for a panel that blinks, short enough
// that a scrolling list does not pile up every size it ever passed through.
constexpr uint64_t kKeepFrames = 30;

size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
}  // namespace

size_t PieceCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>{}(k.source);
  h = Mix(h, k.version);
  for (int v : k.look.src) h = Mix(h, static_cast<size_t>(v));
  h = Mix(h, static_cast<size_t>(k.look.width) << 16 ^ static_cast<size_t>(k.look.height));
  h = Mix(h, static_cast<size_t>(k.look.r) << 24 | static_cast<size_t>(k.look.g) << 16 | static_cast<size_t>(k.look.b) << 8 |
                 k.look.a);
  return Mix(h, k.look.flip);
}

PieceCache::PieceCache(SDL_Renderer* renderer) : renderer_(renderer) { pieces_.reserve(2048); }

PieceCache::~PieceCache() { Clear(); }

void PieceCache::Clear() {
  for (auto& [key, e] : pieces_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  pieces_.clear();
}

void PieceCache::EndFrame() {
  for (auto it = pieces_.begin(); it != pieces_.end();) {
    if (it->second.lastUsed + kKeepFrames < frame_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = pieces_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

SDL_Texture* PieceCache::Piece(const Source& source, const Look& look) {
  const Key key{source.key, source.version, look};
  auto it = pieces_.find(key);
  if (it == pieces_.end()) it = pieces_.emplace(key, Entry{Make(&source, look), 0}).first;
  it->second.lastUsed = frame_;
  return it->second.texture;
}

SDL_Texture* PieceCache::Fill(const Look& look) {
  const Key key{nullptr, 0, look};
  auto it = pieces_.find(key);
  if (it == pieces_.end()) it = pieces_.emplace(key, Entry{Make(nullptr, look), 0}).first;
  it->second.lastUsed = frame_;
  return it->second.texture;
}

SDL_Texture* PieceCache::Make(const Source* source, const Look& look) {
  const int w = look.width, h = look.height;
  if (w <= 0 || h <= 0) return nullptr;
  if (source && (!source->pixels || look.src[2] <= 0 || look.src[3] <= 0)) return nullptr;
  ++made_;
  SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!tex) {
    Log::Printf(LogLevel::Warning, "cannot make a %dx%d piece: %s", w, h, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &out, &pitch) != 0) {
    SDL_DestroyTexture(tex);
    return nullptr;
  }
  const float tint[4] = {look.r / 255.0f, look.g / 255.0f, look.b / 255.0f, look.a / 255.0f};
  if (!source) {
    const uint32_t solid = static_cast<uint32_t>(look.a) << 24 | static_cast<uint32_t>(look.r) << 16 |
                           static_cast<uint32_t>(look.g) << 8 | look.b;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * pitch);
      std::fill(row, row + w, solid);
    }
    SDL_UnlockTexture(tex);
    if (look.a == 255) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    return tex;
  }
  // Bilinear over premultiplied colour, never reaching outside the piece's part of the source,
  // so neighbouring slices and cut bars do not bleed into each other.
  const int sx0 = look.src[0], sy0 = look.src[1];
  const int sx1 = std::min(source->width, sx0 + look.src[2]) - 1;
  const int sy1 = std::min(source->height, sy0 + look.src[3]) - 1;
  const float kx = static_cast<float>(look.src[2]) / static_cast<float>(w);
  const float ky = static_cast<float>(look.src[3]) / static_cast<float>(h);
  const int offsets[4] = {source->red, source->green, source->blue, source->alpha};
  auto at = [&](int x, int y) { return source->pixels + y * source->pitch + x * 4; };
  // lround for the values met here (0 to 255): a float plus a half is exact in double, so its
  // floor rounds halves away from zero exactly as lround does, without the library call.
  auto round = [](float v) { return static_cast<uint32_t>(static_cast<double>(v) + 0.5); };
  // Where each column samples is the same on every row: worked out once a piece.
  columns_.resize(static_cast<size_t>(w));
  for (int i = 0; i < w; ++i) {
    const int di = (look.flip & 1) ? w - 1 - i : i;
    const float u = std::clamp(static_cast<float>(sx0) + (static_cast<float>(di) + 0.5f) * kx - 0.5f,
                               static_cast<float>(sx0), static_cast<float>(sx1));
    const int x0 = static_cast<int>(u);
    columns_[i] = {x0, std::min(x0 + 1, sx1), u - static_cast<float>(x0)};
  }
  const bool plain = look.r == 255 && look.g == 255 && look.b == 255 && look.a == 255;
  uint32_t allAlpha = 0xFF;
  for (int j = 0; j < h; ++j) {
    const int dj = (look.flip & 2) ? h - 1 - j : j;
    const float v = std::clamp(static_cast<float>(sy0) + (static_cast<float>(dj) + 0.5f) * ky - 0.5f,
                               static_cast<float>(sy0), static_cast<float>(sy1));
    const int y0 = static_cast<int>(v);
    const int y1 = std::min(y0 + 1, sy1);
    const float fy = v - static_cast<float>(y0);
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + j * pitch);
    for (int i = 0; i < w; ++i) {
      const ColumnSlot& col = columns_[i];
      const float fx = col.fx;
      const uint8_t* p[4] = {at(col.x0, y0), at(col.x1, y0), at(col.x0, y1), at(col.x1, y1)};
      const float wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const float a = p[k][offsets[3]] * wgt[k];
        acc[3] += a;
        for (int c = 0; c < 3; ++c) acc[c] += p[k][offsets[c]] * a;
      }
      uint32_t px = 0;
      if (acc[3] > 0.0f) {
        const float alpha = acc[3] * tint[3];
        uint32_t ch[3];
        // Multiplying by a tint of exactly 1 changes no bit: left out when there is no tint.
        if (plain)
          for (int c = 0; c < 3; ++c) ch[c] = round(std::min(255.0f, acc[c] / acc[3]));
        else
          for (int c = 0; c < 3; ++c) ch[c] = round(std::min(255.0f, acc[c] / acc[3] * tint[c]));
        px = round(std::min(255.0f, alpha)) << 24 | ch[0] << 16 | ch[1] << 8 | ch[2];
      }
      row[i] = px;
      allAlpha &= px >> 24;
    }
  }
  SDL_UnlockTexture(tex);
  // Opaque pieces (most of a panel) are plain copies, several times quicker than blending.
  if (allAlpha == 0xFF) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  return tex;
}
