#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/SpriteImage.h"

class FontCatalog;

// Painted sprites kept on disk between starts: one file for one set of recipes, named by a hash
// of the recipe files, the fonts and the program, so changed art or a new build never reads an
// old picture. Pixels are stored run-length coded (the art is mostly flat colour and clear
// space), each entry with a checksum: an entry that does not match is reported unsound and is
// painted again, never shown.
class SpriteCache {
public:
  // One sprite of the file: its fields, and where its coded pixels lie.
  struct Entry {
    SpriteImage fields;  // everything but the pixels
    size_t offset = 0;   // into the file
    size_t size = 0;
    uint64_t checksum = 0;
  };

  // The key of the recipe files `recipeFiles` (their names and bytes), the fonts the text may
  // use and this build of the program.
  static uint64_t KeyOf(const std::vector<std::filesystem::path>& recipeFiles, const FontCatalog& fonts);
  // The file of `key` in `folder`.
  static std::filesystem::path FileFor(const std::filesystem::path& folder, uint64_t key);
  // The name prefix every file of painted sprites has (old ones are swept by it).
  static constexpr const char* kPrefix = "sprites-";

  SpriteCache() = default;
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Opens `file` made for `key` and reads its list of sprites; their pixels stay on disk until
  // unpacked, so memory holds only what is drawn. False when the file is missing, made for
  // another key or its list is damaged: nothing of it can be used.
  bool Load(const std::filesystem::path& file, uint64_t key);
  const std::vector<Entry>& Entries() const { return entries_; }
  // Reads and unpacks the pixels of entry `index` into `rgba`. False, with `rgba` empty, when its
  // bytes are missing, do not match their checksum or do not unpack to the sprite's size: such
  // an entry is never shown.
  bool Unpack(size_t index, std::vector<uint8_t>& rgba) const;

  // Codes the pixels of `image` (rgba must hold width * height * 4 bytes).
  static std::vector<uint8_t> Code(const SpriteImage& image);
  // One sprite ready to be written: its fields and its coded pixels.
  struct Coded {
    const SpriteImage* fields = nullptr;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
  };
  // The bytes of a whole file for `key` holding `sprites`.
  static std::vector<uint8_t> Assemble(uint64_t key, const std::vector<Coded>& sprites);

private:
  bool Parse(uint64_t key);

  int fd_ = -1;  // kept open: a file renamed over it later leaves ours readable
  std::vector<Entry> entries_;
};
