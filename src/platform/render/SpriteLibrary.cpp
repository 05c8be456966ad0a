#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <sched.h>

#include "platform/render/ArtGlyphs.h"
#include "platform/render/ArtRecipeReader.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/Rasterizer.h"

namespace {
// The cores this process may run on (a CPU set or taskset narrows them), not the machine's.
unsigned UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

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
};

// Paints every recipe, its bands in order of size, the biggest first.
std::vector<SpriteImage> PaintAll(const std::vector<ArtRecipe>& recipes) {
  std::vector<SpriteImage> images;
  std::vector<Band> bands;
  images.reserve(recipes.size());
  for (size_t i = 0; i < recipes.size(); ++i) {
    images.push_back(Rasterizer::Blank(recipes[i]));
    for (int y = 0; y < recipes[i].height; y += kBandRows) {
      const int end = std::min(recipes[i].height, y + kBandRows);
      bands.push_back({i, y, end, static_cast<long>(end - y) * recipes[i].width * static_cast<long>(recipes[i].layers.size())});
    }
  }
  std::stable_sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.pixels > b.pixels; });

  std::atomic<size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto work = [&] {
    for (size_t k = next++; k < bands.size(); k = next++) {
      const Band& b = bands[k];
      try {
        Rasterizer::RenderRows(recipes[b.recipe], b.firstRow, b.endRow, images[b.recipe]);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  const size_t threads = std::min<size_t>(UsableCores(), std::max<size_t>(1, bands.size()));
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
  return images;
}
}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

std::unique_ptr<SpriteLibrary> SpriteLibrary::Build(const std::filesystem::path& artDir, const FontCatalog& fonts) {
  std::vector<ArtRecipe> recipes = ArtRecipeReader::ReadFiles(RecipeFiles(artDir), fonts);
  if (std::any_of(recipes.begin(), recipes.end(), [](const ArtRecipe& r) { return r.HasText(); })) {
    ArtGlyphs glyphs(fonts);
    for (ArtRecipe& r : recipes)
      if (r.HasText()) glyphs.Bake(r);
  }
  auto library = std::make_unique<SpriteLibrary>();
  for (SpriteImage& image : PaintAll(recipes)) library->Add(std::move(image));
  return library;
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
