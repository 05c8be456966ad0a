#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "platform/render/ArtGlyphs.h"
#include "platform/render/ArtRecipeReader.h"
#include "platform/io/UserCache.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SpriteCache.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ParallelJobs.h"

namespace {
std::vector<std::filesystem::path> RecipeFiles(const std::filesystem::path& artDir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(artDir, ec)) throw std::runtime_error(artDir.string() + ": the art folder is missing");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(artDir, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) throw std::runtime_error(artDir.string() + ": cannot list the art folder (" + ec.message() + ")");
  if (files.empty()) throw std::runtime_error(artDir.string() + ": no art recipes (*.json) in the folder");
  // The palette first, then name order, so which file reports a clash never depends on the
  // file system.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const bool pa = a.filename() == "palette.json", pb = b.filename() == "palette.json";
    return pa != pb ? pa : a.filename() < b.filename();
  });
  return files;
}

// Rows a job paints: big sprites are cut into bands, so a room background is shared among
// the cores instead of holding one of them up at the end.
constexpr int kBandRows = 64;

struct Band {
  size_t recipe;
  int firstRow, endRow;
  long pixels;
  bool text;
};

// Where a piece of work that others wait for stands.
enum Progress : int { kPending, kDone, kFailed };

// Runs `work` and tells the waiters how it went (a failure is still thrown, to be reported).
template <class Work>
void Settle(std::atomic<int>& progress, Work&& work) {
  try {
    work();
  } catch (...) {
    progress.store(kFailed, std::memory_order_release);
    progress.notify_all();
    throw;
  }
  progress.store(kDone, std::memory_order_release);
  progress.notify_all();
}

// Waits for the work behind `progress`; true when it succeeded.
bool Await(const std::atomic<int>& progress) {
  int now;
  while ((now = progress.load(std::memory_order_acquire)) == kPending) progress.wait(kPending, std::memory_order_acquire);
  return now == kDone;
}

// Bakes the text and paints every recipe, as one list of jobs shared among the cores: the
// text first (SDL_ttf wants one thread, so it is one job, and the sprites without text are
// painted meanwhile), then the empty images, biggest first, then the bands, biggest first,
// those with text last. A job only ever waits for jobs before it in the list, which were
// handed out before it and wait for nothing, so the waits always end.
std::vector<SpriteImage> PaintAll(std::vector<ArtRecipe>& recipes, const FontCatalog& fonts) {
  const size_t count = recipes.size();
  std::vector<SpriteImage> images(count);
  std::vector<Band> bands;
  for (size_t i = 0; i < count; ++i) {
    const bool text = recipes[i].HasText();  // painted only once the text is baked
    for (int y = 0; y < recipes[i].height; y += kBandRows) {
      const int end = std::min(recipes[i].height, y + kBandRows);
      bands.push_back({i, y, end, static_cast<long>(end - y) * recipes[i].width * static_cast<long>(recipes[i].layers.size()), text});
    }
  }
  std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
    return a.text != b.text ? b.text : a.pixels > b.pixels;
  });
  std::vector<size_t> bySize(count);
  for (size_t i = 0; i < count; ++i) bySize[i] = i;
  std::stable_sort(bySize.begin(), bySize.end(), [&](size_t a, size_t b) {
    return static_cast<long>(recipes[a].width) * recipes[a].height > static_cast<long>(recipes[b].width) * recipes[b].height;
  });
  // A recipe is let go of as soon as its last band is painted, on the thread that painted it.
  std::vector<std::atomic<int>> bandsLeft(count);
  for (const Band& b : bands) bandsLeft[b.recipe].fetch_add(1, std::memory_order_relaxed);

  // Which recipes have text is settled before any job starts, as other threads let go of the
  // layers of the others while the text is baked.
  std::vector<size_t> withText;
  for (size_t i = 0; i < count; ++i)
    if (recipes[i].HasText()) withText.push_back(i);
  std::atomic<int> baked{withText.empty() ? kDone : kPending};
  std::vector<std::atomic<int>> blank(count);
  // Each recipe's layers are made ready once, by the first band to need them.
  std::vector<std::shared_ptr<const Rasterizer::Layers>> prepared(count);
  std::vector<std::once_flag> preparing(count);
  ParallelJobs::Run<Rasterizer>(1 + count + bands.size(), [&](size_t k, Rasterizer& painter) {
    if (k == 0) {
      if (withText.empty()) return;
      Settle(baked, [&] {
        ArtGlyphs glyphs(fonts);
        for (size_t r : withText) glyphs.Bake(recipes[r]);
      });
      return;
    }
    if (k <= count) {
      // Clearing the pixels of a room background is megabytes of fresh memory: shared out too.
      const size_t r = bySize[k - 1];
      Settle(blank[r], [&] { images[r] = Rasterizer::Blank(recipes[r]); });
      return;
    }
    const Band& b = bands[k - 1 - count];
    if (!Await(blank[b.recipe]) || (b.text && !Await(baked))) return;
    std::call_once(preparing[b.recipe], [&] { prepared[b.recipe] = Rasterizer::Prepare(recipes[b.recipe]); });
    painter.PaintRows(*prepared[b.recipe], b.firstRow, b.endRow, images[b.recipe]);
    if (bandsLeft[b.recipe].fetch_sub(1, std::memory_order_acq_rel) == 1) {
      prepared[b.recipe].reset();
      recipes[b.recipe].layers = {};
    }
  });
  return images;
}
}  // namespace

// A first start's sprites, painted while the game starts. Each slot is claimed by the one
// thread that paints it (a worker, or the game's thread when it needs the sprite first); its
// pixels and coded bytes are written by that thread only, before the slot is marked done.
struct SpriteLibrary::Pending {
  enum State : int { kWaiting, kClaimed, kDone, kFailed };
  std::vector<ArtRecipe> recipes;
  std::unique_ptr<std::atomic<int>[]> state;
  std::vector<std::vector<uint8_t>> pixels;
  std::vector<std::vector<uint8_t>> coded;
  std::vector<const SpriteImage*> images;  // the library's sprite of each slot

  // Paints slot `i` unless another thread has claimed it; true when this thread painted it.
  bool Claim(size_t i, Rasterizer& painter, std::atomic<size_t>& painted) {
    int expected = kWaiting;
    if (!state[i].compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel)) return false;
    int outcome = kFailed;
    try {
      ArtRecipe& recipe = recipes[i];
      SpriteImage image = Rasterizer::Blank(recipe);
      const auto layers = Rasterizer::Prepare(recipe);
      for (int y = 0; y < recipe.height; y += kBandRows) painter.PaintRows(*layers, y, std::min(recipe.height, y + kBandRows), image);
      coded[i] = SpriteCache::Code(image);
      pixels[i] = std::move(image.rgba);
      recipe.layers = {};
      painted.fetch_add(1, std::memory_order_acq_rel);
      outcome = kDone;
    } catch (const std::exception& e) {
      Log::Printf(LogLevel::Warning, "cannot paint the sprite \"%s\": %s", recipes[i].name.c_str(), e.what());
    }
    state[i].store(outcome, std::memory_order_release);
    state[i].notify_all();
    return true;
  }
  // Waits until slot `i` is painted or failed; true when painted.
  bool Wait(size_t i) const {
    int now;
    while ((now = state[i].load(std::memory_order_acquire)) == kClaimed || now == kWaiting) state[i].wait(now, std::memory_order_acquire);
    return now == kDone;
  }
};

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() { FinishCacheWrite(); }

std::unique_ptr<SpriteLibrary> SpriteLibrary::Build(const std::filesystem::path& artDir, const FontCatalog& fonts) {
  std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadFiles(RecipeFiles(artDir), fonts);
  auto library = std::make_unique<SpriteLibrary>();
  for (SpriteImage& image : PaintAll(recipes, fonts)) library->Add(std::move(image));
  library->painted_ = library->sprites_.size();
  return library;
}

std::unique_ptr<SpriteLibrary> SpriteLibrary::Open(const std::filesystem::path& artDir, const FontCatalog& fonts,
                                                   const std::filesystem::path& cacheFolder) {
  if (cacheFolder.empty()) return Build(artDir, fonts);
  const std::vector<std::filesystem::path> files = RecipeFiles(artDir);
  const uint64_t key = SpriteCache::KeyOf(files, fonts);
  const std::filesystem::path file = SpriteCache::FileFor(cacheFolder, key);
  auto cache = std::make_unique<SpriteCache>();
  if (cache->Load(file, key)) {
    auto library = std::make_unique<SpriteLibrary>();
    for (size_t i = 0; i < cache->Entries().size(); ++i) {
      const SpriteCache::Entry& e = cache->Entries()[i];
      library->Add(e.fields);
      library->cacheEntry_[library->Find(e.fields.name)] = i;
    }
    library->cache_ = std::move(cache);
    library->repaint_ = std::make_unique<Repaint>(Repaint{artDir, fonts, file, {}, false});
    return library;
  }
  // A first start (or changed art): the recipes are read and checked here, so broken art still
  // stops the start; painting them is most of the start's work and goes on beside it.
  std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadFiles(files, fonts);
  {
    // SDL_ttf wants one thread, and the game's labels use it from this one once frames run.
    ArtGlyphs glyphs(fonts);
    for (ArtRecipe& recipe : recipes)
      if (recipe.HasText()) glyphs.Bake(recipe);
  }
  auto library = std::make_unique<SpriteLibrary>();
  auto pending = std::make_unique<Pending>();
  const size_t count = recipes.size();
  pending->state = std::make_unique<std::atomic<int>[]>(count);
  pending->pixels.resize(count);
  pending->coded.resize(count);
  pending->images.resize(count);
  for (size_t i = 0; i < count; ++i) {
    SpriteImage fields;
    fields.name = recipes[i].name;
    fields.width = recipes[i].width;
    fields.height = recipes[i].height;
    fields.pivot = recipes[i].pivot;
    fields.pixelsPerUnit = recipes[i].pixelsPerUnit;
    for (int b = 0; b < 4; ++b) fields.border[b] = recipes[i].border[b];
    library->Add(std::move(fields));
  }
  for (size_t i = 0; i < count; ++i) {
    // A name given twice keeps its last recipe, as Build does.
    const SpriteImage* image = library->Find(recipes[i].name);
    pending->images[i] = image;
    library->pendingIndex_[image] = i;
  }
  for (size_t i = 0; i < count; ++i)
    if (library->pendingIndex_[pending->images[i]] != i) pending->state[i].store(Pending::kFailed);
  pending->recipes = std::move(recipes);
  library->pending_ = std::move(pending);
  library->StartPaintAndWrite(key, file);
  return library;
}

void SpriteLibrary::StartPaintAndWrite(uint64_t key, const std::filesystem::path& file) {
  writer_ = std::thread([this, key, file] {
    Pending& p = *pending_;
    const size_t count = p.recipes.size();
    // Biggest first, so no core is left with a room background at the end.
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return static_cast<long>(p.recipes[a].width) * p.recipes[a].height > static_cast<long>(p.recipes[b].width) * p.recipes[b].height;
    });
    // One core is left to the game, which paints what it needs before its turn itself.
    const unsigned cores = ParallelJobs::UsableCores();
    const unsigned threads = cores > 1 ? cores - 1 : 1;
    std::atomic<size_t> next{0};
    auto work = [&] {
      Rasterizer painter;
      for (size_t k = next++; k < count; k = next++) p.Claim(order[k], painter, painted_);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
      try {
        pool.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the ones running share the work
      }
    }
    work();
    for (std::thread& t : pool) t.join();
    std::vector<const SpriteImage*> sorted;
    bool whole = true;
    for (size_t i = 0; i < count; ++i) {
      const int state = p.state[i].load(std::memory_order_acquire);
      if (state == Pending::kFailed && pendingIndex_.at(p.images[i]) == i) whole = false;
      if (state == Pending::kFailed) continue;
      if (!p.Wait(i)) {
        whole = false;
        continue;
      }
      sorted.push_back(p.images[i]);
    }
    if (!whole) {
      // A sprite that cannot be painted is not written: the next start tries again.
      written_.store(true, std::memory_order_release);
      return;
    }
    std::vector<size_t> slots(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) slots[i] = pendingIndex_.at(sorted[i]);
    std::vector<size_t> byName(sorted.size());
    for (size_t i = 0; i < byName.size(); ++i) byName[i] = i;
    std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return sorted[a]->name < sorted[b]->name; });
    std::vector<SpriteCache::Coded> parts;
    parts.reserve(sorted.size());
    for (size_t i : byName) {
      const std::vector<uint8_t>& bytes = p.coded[slots[i]];
      parts.push_back({sorted[i], bytes.data(), bytes.size()});
    }
    WriteCacheFile(key, file, parts);
  });
}

bool SpriteLibrary::TakePainted(size_t index, const SpriteImage& image) const {
  Pending& p = *pending_;
  if (!mainPainter_) mainPainter_ = std::make_unique<Rasterizer>();
  p.Claim(index, *mainPainter_, painted_);
  if (!p.Wait(index)) return false;
  // A copy: the slot's pixels stay whole for as long as the pending sprites are kept.
  const_cast<SpriteImage&>(image).rgba = p.pixels[index];
  return true;
}

void SpriteLibrary::WriteCacheFile(uint64_t key, const std::filesystem::path& file,
                                   const std::vector<SpriteCache::Coded>& parts) {
  std::vector<uint8_t> bytes = SpriteCache::Assemble(key, parts);
  std::string error;
  if (UserCache::WriteFile(file, bytes.data(), bytes.size(), error)) {
    UserCache::RemoveOthers(file.parent_path(), SpriteCache::kPrefix, file);
    auto taken = std::make_unique<SpriteCache>();
    if (taken->Load(file, key)) writtenCache_ = std::move(taken);
  } else {
    Log::Printf(LogLevel::Info, "sprite cache: %s (the sprites are painted again next start)", error.c_str());
  }
  written_.store(true, std::memory_order_release);
}

void SpriteLibrary::StartCacheWrite(uint64_t key, const std::filesystem::path& file) {
  // The pixels of every sprite stay in memory until the file is written (ReleasePixels waits for
  // it), so the writer reads them while the game draws from them, and nothing changes them.
  writer_ = std::thread([this, key, file] {
    std::vector<const SpriteImage*> order;
    order.reserve(sprites_.size());
    for (const auto& [name, image] : sprites_) order.push_back(image.get());
    std::sort(order.begin(), order.end(), [](const SpriteImage* a, const SpriteImage* b) { return a->name < b->name; });
    std::vector<std::vector<uint8_t>> coded(order.size());
    std::vector<SpriteCache::Coded> parts(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      coded[i] = SpriteCache::Code(*order[i]);
      parts[i] = {order[i], coded[i].data(), coded[i].size()};
    }
    WriteCacheFile(key, file, parts);
  });
}

void SpriteLibrary::FinishCacheWrite() const {
  if (writer_.joinable()) writer_.join();
}

void SpriteLibrary::TakeWrittenCache() const {
  if (writer_.joinable()) {
    if (!written_.load(std::memory_order_acquire)) return;
    writer_.join();
  }
  if (!writtenCache_) return;
  cache_ = std::move(writtenCache_);
  // Every painted sprite is in the file now: the pixels still to be drawn come from it.
  pending_.reset();
  pendingIndex_.clear();
  cacheEntry_.clear();
  for (size_t i = 0; i < cache_->Entries().size(); ++i)
    if (const SpriteImage* image = Find(cache_->Entries()[i].fields.name)) cacheEntry_[image] = i;
}

bool SpriteLibrary::EnsurePixels(const SpriteImage& image) const {
  if (!image.rgba.empty()) return true;
  TakeWrittenCache();
  if (pending_) {
    if (const auto it = pendingIndex_.find(&image); it != pendingIndex_.end()) return TakePainted(it->second, image);
  }
  const auto it = cacheEntry_.find(&image);
  if (it == cacheEntry_.end() || !cache_) return false;
  // The library owns every sprite it hands out; only their pixels come and go.
  auto& pixels = const_cast<SpriteImage&>(image).rgba;
  if (cache_->Unpack(it->second, pixels)) return true;
  cacheEntry_.erase(it);  // from now on this sprite keeps the pixels painted below
  return PaintAgain(image);
}

void SpriteLibrary::EnsurePixelsOf(const std::vector<const SpriteImage*>& images) const {
  TakeWrittenCache();
  std::vector<const SpriteImage*> todo;
  for (const SpriteImage* image : images)
    if (image && image->rgba.empty() && std::find(todo.begin(), todo.end(), image) == todo.end()) todo.push_back(image);
  if (todo.size() < 2) return;  // EnsurePixels does one as well
  // Only reads are shared here: which entry or slot each sprite is, the cache file (read at an
  // offset), the pending slots (each claimed by one thread). Each job fills its own sprite.
  ParallelJobs::Run<Rasterizer>(todo.size(), [&](size_t k, Rasterizer& painter) {
    auto& pixels = const_cast<SpriteImage&>(*todo[k]).rgba;
    if (pending_) {
      if (const auto it = pendingIndex_.find(todo[k]); it != pendingIndex_.end()) {
        pending_->Claim(it->second, painter, painted_);
        if (pending_->Wait(it->second)) pixels = pending_->pixels[it->second];
        return;
      }
    }
    const auto it = cacheEntry_.find(todo[k]);
    if (it == cacheEntry_.end() || !cache_) return;
    std::vector<uint8_t> unpacked;
    if (cache_->Unpack(it->second, unpacked)) pixels = std::move(unpacked);
  });
}

bool SpriteLibrary::PaintAgain(const SpriteImage& image) const {
  if (!repaint_) return false;
  Repaint& r = *repaint_;
  if (!r.fileDropped) {
    // The whole file goes: the next start paints every sprite and writes it sound again.
    std::error_code ec;
    std::filesystem::remove(r.file, ec);
    r.fileDropped = true;
  }
  Log::Printf(LogLevel::Info, "sprite cache: \"%s\" was damaged and is painted again", image.name.c_str());
  try {
    if (r.recipes.empty()) r.recipes = ArtRecipeReader::ReadFiles(RecipeFiles(r.artDir), r.fonts);
    auto recipe = std::find_if(r.recipes.begin(), r.recipes.end(), [&](const ArtRecipe& a) { return a.name == image.name; });
    if (recipe == r.recipes.end()) return false;
    if (recipe->HasText()) ArtGlyphs(r.fonts).Bake(*recipe);
    SpriteImage painted = Rasterizer::Render(*recipe);
    if (painted.width != image.width || painted.height != image.height) return false;
    const_cast<SpriteImage&>(image).rgba = std::move(painted.rgba);
    ++painted_;
    return true;
  } catch (const std::exception& e) {
    Log::Printf(LogLevel::Warning, "sprite cache: cannot paint \"%s\" again: %s", image.name.c_str(), e.what());
    return false;
  }
}

void SpriteLibrary::ReleasePixels(const SpriteImage& image) const {
  if (image.rgba.empty()) return;
  TakeWrittenCache();
  if (writer_.joinable() || cacheEntry_.find(&image) == cacheEntry_.end()) return;
  std::vector<uint8_t>().swap(const_cast<SpriteImage&>(image).rgba);
}

const SpriteImage* SpriteLibrary::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SpriteLibrary::FramesOf(std::string_view stem) const {
  std::vector<std::string> out;
  for (size_t i = 0;; ++i) {
    std::string name = std::string(stem) + std::to_string(i);
    if (!Find(name)) break;
    out.push_back(std::move(name));
  }
  return out;
}

size_t SpriteLibrary::Count() const { return sprites_.size(); }

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& [name, image] : sprites_) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

void SpriteLibrary::Add(SpriteImage image) {
  FinishCacheWrite();
  auto it = sprites_.find(image.name);
  if (it == sprites_.end()) {
    std::string name = image.name;
    sprites_.emplace(std::move(name), std::make_unique<SpriteImage>(std::move(image)));
    return;
  }
  // Rebuilt in place: whoever holds the sprite keeps a valid pointer and sees the new version.
  const uint32_t version = it->second->version;
  *it->second = std::move(image);
  it->second->version = version + 1;
}
