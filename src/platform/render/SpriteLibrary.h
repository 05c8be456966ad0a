#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/render/ArtRecipe.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/SpriteImage.h"

class SpriteCache;

// Every sprite of the game by resource name, built at start-up from the recipes in data/art/.
// Sprite sheets are sprites named with a number after a common stem ("scratch_spoon" + "0"...).
class SpriteLibrary {
public:
  // Builds every recipe under `artDir`. Throws std::runtime_error with one line naming the file
  // and the field when a recipe is broken (the game does not start on broken data).
  static std::unique_ptr<SpriteLibrary> Build(const std::filesystem::path& artDir, const FontCatalog& fonts);
  // The same sprites, read from the cache in `cacheFolder` when it holds this very art (their
  // pixels unpacked when first asked for, see EnsurePixels); otherwise painted as Build does and
  // written there for the next start, off this thread. Entries of the cache that are damaged are
  // painted again and the file rewritten. An empty `cacheFolder` is Build.
  static std::unique_ptr<SpriteLibrary> Open(const std::filesystem::path& artDir, const FontCatalog& fonts,
                                             const std::filesystem::path& cacheFolder);

  // The sprite called `name`, or null.
  const SpriteImage* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Names of the frames stem + 0, stem + 1, ... that exist, in order.
  std::vector<std::string> FramesOf(std::string_view stem) const;
  size_t Count() const;
  std::vector<std::string> Names() const;

  // Makes `image` (a sprite of this library) hold its pixels, unpacking them from the cache when
  // they are not in memory; false when it cannot have them. A cache entry found damaged is
  // painted again from its recipe (and the file dropped, to be written anew next start).
  bool EnsurePixels(const SpriteImage& image) const;
  // Lets go of the pixels of `image` when the cache can give them back: once a texture holds a
  // sprite, its pixels are only memory spent.
  void ReleasePixels(const SpriteImage& image) const;
  // Sprites this library painted from their recipes so far; the others came from the cache.
  size_t Painted() const { return painted_; }
  // Waits until the cache file this library writes (if any) is written.
  void FinishCacheWrite() const;

  SpriteLibrary();
  ~SpriteLibrary();
  // Adds or replaces one sprite (tests and tools).
  void Add(SpriteImage image);

private:
  void StartCacheWrite(uint64_t key, const std::filesystem::path& file);
  // Once the written file is ready, pixels can come from it: takes it on (this thread only).
  void TakeWrittenCache() const;
  bool PaintAgain(const SpriteImage& image) const;

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<SpriteImage>, Hash, std::equal_to<>> sprites_;
  mutable size_t painted_ = 0;
  // What painting a damaged entry again takes; the recipes are read only when one is found.
  struct Repaint {
    std::filesystem::path artDir;
    FontCatalog fonts;
    std::filesystem::path file;
    std::vector<ArtRecipe> recipes;
    bool fileDropped = false;
  };
  mutable std::unique_ptr<Repaint> repaint_;
  // The cache the pixels can be unpacked from, and which of its entries each sprite is. Taking
  // on a freshly written file changes them from the const operations, on the drawing thread.
  mutable std::unique_ptr<SpriteCache> cache_;
  mutable std::unordered_map<const SpriteImage*, size_t> cacheEntry_;
  // The file being written: coded from the painted pixels, which stay until it is done.
  mutable std::thread writer_;
  mutable std::atomic<bool> written_{false};
  mutable std::unique_ptr<SpriteCache> writtenCache_;
};
