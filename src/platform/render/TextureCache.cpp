/*
 * Keeps SDL textures in one map keyed by the address of their source, so drawing the same sprite
 * or label again costs a lookup rather than an upload. Sprite and Surface both return the entry's
 * texture while it still matches its source; otherwise they check the pixels, have Upload refill
 * or replace the texture, and record the new version in the entry. The textures are destroyed
 * here, so the cache must go before its renderer, which frees its own textures when destroyed.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <vector>

#include "platform/render/SpriteImage.h"
#include "platform/runtime/Log.h"

TextureCache::TextureCache(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) { entries_.reserve(256); }

TextureCache::~TextureCache() { Clear(); }

SDL_Texture* TextureCache::Upload(Entry& e, int width, int height, uint32_t format, const void* pixels, int pitch) {
  ++uploads_;
  // Same size and kind: refill the texture we have rather than asking the driver for a new one.
  if (e.texture && (e.width != width || e.height != height || e.format != format)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!e.texture) {
      Log::Printf(LogLevel::Warning, "cannot make a %dx%d texture: %s", width, height, SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    if (smooth_) SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    // Recorded only once the texture exists, since the next call compares against these to decide
    // whether it can be refilled.
    e.width = width;
    e.height = height;
    e.format = format;
  }
  SDL_UpdateTexture(e.texture, nullptr, pixels, pitch);
  return e.texture;
}

bool TextureCache::Current(const Entry& e, const SpriteImage& image) const {
  return e.texture && e.version == image.version && e.width == image.width && e.height == image.height &&
         (image.rgba.empty() || e.pixels == image.rgba.data()) && e.name == image.name;
}

bool TextureCache::HasSprite(const SpriteImage& image) const {
  const auto it = entries_.find(&image);
  return it != entries_.end() && Current(it->second, image);
}

SDL_Texture* TextureCache::Sprite(const SpriteImage& image, bool* opaque) {
  auto it = entries_.find(&image);
  if (it != entries_.end() && Current(it->second, image)) {
    if (opaque) *opaque = it->second.opaque;
    return it->second.texture;
  }
  // A 2x3 image needs 24 bytes; one whose pixels were let go fails here and gives null, leaving
  // `*opaque` unwritten. Widening before multiplying keeps a large size from overflowing int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return nullptr;
  if (it == entries_.end()) it = entries_.emplace(&image, Entry{}).first;
  Entry& e = it->second;
  SDL_Texture* t = nullptr;
  if (smooth_) {
    t = Upload(e, image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4);
  } else {
    // ARGB8888 is what SDL's software renderer blits fastest onto its own surfaces.
    std::vector<uint8_t> argb(image.rgba.size());
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
    t = Upload(e, image.width, image.height, SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
  }
  // Set even when Upload gave null: Current also asks for a texture, so the next call tries again.
  e.version = image.version;
  e.name = image.name;
  e.pixels = image.rgba.data();
  e.fromSurface = false;
  e.opaque = true;
  // Alpha is the fourth byte of each pixel (3, 7, 11...); the scan stops at the first one below
  // 255, and later hits reuse the answer.
  for (size_t i = 3; i < image.rgba.size() && e.opaque; i += 4) e.opaque = image.rgba[i] == 255;
  if (opaque) *opaque = e.opaque;
  return t;
}

SDL_Texture* TextureCache::Surface(const void* key, uint32_t version, SDL_Surface* surface) {
  auto it = entries_.find(key);
  // The version alone decides a hit, so `surface` is not looked at and may be null then.
  if (it != entries_.end() && it->second.texture && it->second.version == version) return it->second.texture;
  if (!surface || surface->w <= 0 || surface->h <= 0 || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    return nullptr;
  if (it == entries_.end()) it = entries_.emplace(key, Entry{}).first;
  Entry& e = it->second;
  SDL_Texture* t = Upload(e, surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch);
  e.version = version;
  e.fromSurface = true;
  return t;
}

void TextureCache::Forget(const void* key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  entries_.erase(it);
}

void TextureCache::ForgetSurfaces() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.fromSurface) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      // erase gives the next entry, so only the other branch steps.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Clear() {
  for (auto& [key, e] : entries_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  entries_.clear();
}
