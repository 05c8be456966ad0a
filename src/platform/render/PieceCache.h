#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

// Ready-made copies for SDL's software renderer, which is quick only at plain 1:1 blended copies
// and several times slower at anything scaled, tinted, faded or filled with alpha. A piece is a
// part of a source (sprite or label), scaled to the size it is drawn at, tinted and mirrored
// once, then copied as it is every frame it stays the same. Pieces unused for a while are let go.
class PieceCache {
public:
  // Pixels to cut a piece from: 8-bit channels at the given byte offsets within each pixel.
  struct Source {
    const void* key = nullptr;  // identifies the source with `version`
    uint32_t version = 0;
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int red = 0, green = 1, blue = 2, alpha = 3;  // byte offsets
  };
  struct Look {
    int src[4] = {0, 0, 0, 0};  // part of the source, pixels
    int width = 0;              // size drawn at
    int height = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    uint8_t flip = 0;  // 1 horizontal, 2 vertical
    bool operator==(const Look&) const = default;
  };

  explicit PieceCache(SDL_Renderer* renderer);
  ~PieceCache();
  PieceCache(const PieceCache&) = delete;
  PieceCache& operator=(const PieceCache&) = delete;

  // `look` of `source`, made now unless a frame lately used the same.
  SDL_Texture* Piece(const Source& source, const Look& look);
  // A rectangle of one colour with alpha.
  SDL_Texture* Fill(const Look& look);
  // Ends a frame: lets go of pieces no frame used for a while.
  void EndFrame();
  void Clear();

  size_t Count() const { return pieces_.size(); }
  // Pieces made so far: a frame like the one before adds none.
  uint64_t Made() const { return made_; }

private:
  struct Key {
    const void* source = nullptr;
    uint32_t version = 0;
    Look look;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
  };

  SDL_Texture* Make(const Source* source, const Look& look);

  SDL_Renderer* renderer_;
  std::unordered_map<Key, Entry, KeyHash> pieces_;
  uint64_t frame_ = 1;
  uint64_t made_ = 0;
  // Working memory of Make: where each column of a piece samples its source.
  struct ColumnSlot {
    int x0, x1;
    float fx;
  };
  std::vector<ColumnSlot> columns_;
};
