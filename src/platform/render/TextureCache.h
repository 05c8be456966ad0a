#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SpriteImage;

// The textures one SDL_Renderer draws from: one per sprite image and one per rendered label,
// made on first use and refreshed when their source moves on to a new version. Textures belong
// to the renderer that made them, so each back end keeps its own cache.
class TextureCache {
public:
  // `smooth`: textures are filtered when scaled (the window), and sprites keep their own byte
  // order (a GL renderer takes it as it is, with no copy to convert); otherwise nearest pixel in
  // ARGB, which is what SDL's software renderer does fast.
  explicit TextureCache(SDL_Renderer* renderer, bool smooth = false);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture showing `image` (alpha-blended), or null when SDL cannot make one. `opaque`,
  // when given, tells whether every pixel is opaque (such copies need no blending).
  SDL_Texture* Sprite(const SpriteImage& image, bool* opaque = nullptr);
  // Whether a texture of `image` as it is now is at hand, so its pixels are not needed.
  bool HasSprite(const SpriteImage& image) const;
  // The texture showing `surface`, which the caller identifies by `key` and moves on to a new
  // `version` whenever its pixels change; null when SDL cannot make one.
  SDL_Texture* Surface(const void* key, uint32_t version, SDL_Surface* surface);
  // Drops the texture made for `key`, if any.
  void Forget(const void* key);
  // Drops every texture made from a surface (labels), keeping the sprites'.
  void ForgetSurfaces();
  void Clear();

  size_t Count() const { return entries_.size(); }
  // Textures made or refreshed so far: a steady frame adds none.
  uint64_t Uploads() const { return uploads_; }

private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    int width = 0;
    int height = 0;
    bool fromSurface = false;
    bool opaque = false;
    // A sprite replaced in the library may reuse the old one's address; its name and pixel
    // buffer tell them apart (while it has pixels: the library lets go of them once uploaded).
    std::string name;
    const void* pixels = nullptr;
    uint32_t format = 0;
  };

  SDL_Texture* Upload(Entry& e, int width, int height, uint32_t format, const void* pixels, int pitch);
  bool Current(const Entry& e, const SpriteImage& image) const;

  SDL_Renderer* renderer_;
  bool smooth_;
  std::unordered_map<const void*, Entry> entries_;
  uint64_t uploads_ = 0;
};
