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
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteImage.h"

class Rasterizer;

// Every sprite of the game by resource name, built at start-up from the recipes in data/art/.
// Sprite sheets are sprites named with a number after a common stem ("scratch_spoon" + "0"...).
class SpriteLibrary {
public:
  // Builds every recipe under `artDir`. Throws std::runtime_error with one line naming the file
  // and the field when a recipe is broken (the game does not start on broken data).
  static std::unique_ptr<SpriteLibrary> Build(const std::filesystem::path& artDir, const FontCatalog& fonts);
  // The same sprites, read from the cache in `cacheFolder` when it holds this very art (their
  // pixels unpacked when first asked for, see EnsurePixels). Otherwise the recipes are read (and
  // checked) now, their text baked, and the pixels painted on worker threads from now on, while
  // the game starts; a sprite asked for before its turn is painted at once on the thread that
  // asks (EnsurePixels), so nothing is ever drawn without its pixels. Once all are painted they
  // are written there for the next start. Entries of the cache that are damaged are painted
  // again and the file rewritten. An empty `cacheFolder` is Build.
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
  // EnsurePixels for each of `images`, shared among the cores: a screen shown for the first time
  // unpacks (or, on a first start, paints) all it shows at once. Any it cannot have are left to
  // EnsurePixels, which says why.
  void EnsurePixelsOf(const std::vector<const SpriteImage*>& images) const;
  // Lets go of the pixels of `image` when the cache can give them back: once a texture holds a
  // sprite, its pixels are only memory spent.
  void ReleasePixels(const SpriteImage& image) const;
  // Sprites this library painted from their recipes so far; the others came from the cache.
  size_t Painted() const { return painted_.load(std::memory_order_acquire); }
  // Waits until the cache file this library writes (if any) is written.
  void FinishCacheWrite() const;

  SpriteLibrary();
  ~SpriteLibrary();
  // Adds or replaces one sprite (tests and tools).
  void Add(SpriteImage image);

private:
  struct Pending;
  // Paints what is still to be painted, off this thread, then writes the cache file.
  void StartPaintAndWrite(uint64_t key, const std::filesystem::path& file);
  // The painted pixels of pending sprite `index` for `image`, painting them now when no worker
  // has begun them; false when they cannot be painted.
  bool TakePainted(size_t index, const SpriteImage& image) const;
  void StartCacheWrite(uint64_t key, const std::filesystem::path& file);
  // Writes the coded sprites as the cache file and, once it reads back whole, takes it on as the
  // source of later pixels; runs on the writer thread.
  void WriteCacheFile(uint64_t key, const std::filesystem::path& file, const std::vector<SpriteCache::Coded>& parts);
  // Once the written file is ready, pixels can come from it: takes it on (this thread only).
  void TakeWrittenCache() const;
  bool PaintAgain(const SpriteImage& image) const;

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<SpriteImage>, Hash, std::equal_to<>> sprites_;
  mutable std::atomic<size_t> painted_{0};
  // Sprites of a first start whose pixels are painted after the library is made, and which of
  // them each sprite is. Dropped once the cache file that holds them all is taken on.
  mutable std::unique_ptr<Pending> pending_;
  mutable std::unordered_map<const SpriteImage*, size_t> pendingIndex_;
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
  // Paints on the game's thread the pending sprites it asks for before their turn.
  mutable std::unique_ptr<Rasterizer> mainPainter_;
};
