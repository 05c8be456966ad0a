#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/UserCache.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/Log.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kShippedArt = std::filesystem::path(SG_SOURCE_DIR) / "data" / "art";

// A little art of every kind the painter makes: gradients, soft edges, a sheet, text, slices,
// and a big clear space (the runs the cache codes).
void WriteArt(const std::filesystem::path& dir, const std::string& labelText = "WIN 7") {
  std::ofstream(dir / "palette.json") << R"({"palette": {"mint": "#63E6BE", "ink": "#343A40"}})";
  std::ofstream(dir / "a.json") << R"({"sprites": [
      {"name": "Big", "size": [300, 420], "layers": [
        {"shape": "rect", "fill": {"linear": [0, 0, 0, 420], "colors": ["mint", "#FFFFFF"]}},
        {"shape": "circle", "center": [150, 200], "radius": 90, "fill": "#FF6B6B@0.7", "outline": {"color": "ink", "width": 5}, "shadow": {}}]},
      {"sheet": "Dot", "frames": 3, "size": [40, 40], "layers": [
        {"shape": "circle", "center": [20, 20], "radius": {"tween": [4, 18]}, "fill": "mint", "shadow": {"blur": 3}}]},
      {"name": "UI/Panel", "size": [64, 64], "border": 16, "pivot": [0.5, 0], "layers": [
        {"shape": "rect", "radius": 14, "fill": "ink"}]},
      {"name": "Clear", "size": [200, 200], "layers": [
        {"shape": "circle", "center": [100, 100], "radius": 3, "fill": "ink"}]}]})";
  std::ofstream(dir / "b.json") << R"({"sprites": [
      {"name": "Label", "size": [120, 48], "layers": [
        {"shape": "rect", "radius": 12, "fill": "ink"},
        {"shape": "text", "text": ")" + labelText + R"(", "fontSize": 26, "center": [60, 24], "fill": "#FFFFFF", "outline": {"color": "#FF6B6B", "width": 2}}]}]})";
}

std::vector<std::filesystem::path> CacheFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path());
  return out;
}

// Every sprite of `got` has the fields and, once unpacked, the very bytes of `want`.
void ExpectSameSprites(const SpriteLibrary& want, const SpriteLibrary& got) {
  ASSERT_EQ(got.Names(), want.Names());
  for (const std::string& name : want.Names()) {
    const SpriteImage& w = *want.Find(name);
    const SpriteImage& g = *got.Find(name);
    EXPECT_EQ(g.width, w.width) << name;
    EXPECT_EQ(g.height, w.height) << name;
    EXPECT_EQ(g.pivot, w.pivot) << name;
    EXPECT_EQ(g.pixelsPerUnit, w.pixelsPerUnit) << name;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.border[i], w.border[i]) << name;
    ASSERT_TRUE(got.EnsurePixels(g)) << name;
    EXPECT_TRUE(g.rgba == w.rgba) << name << ": the pixels differ from a fresh paint";
  }
}

class SpriteCacheTest : public ::testing::Test {
protected:
  SpriteCacheTest() : art_("cache-art"), cache_("cache-dir") { WriteArt(art_); }

  std::unique_ptr<SpriteLibrary> Open() {
    auto lib = SpriteLibrary::Open(art_, fonts_, cache_);
    lib->FinishCacheWrite();
    return lib;
  }
  std::filesystem::path TheFile() {
    const std::vector<std::filesystem::path> files = CacheFiles(cache_);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::filesystem::path() : files.front();
  }

  FontCatalog fonts_;
  TempDir art_;
  TempDir cache_;
};

TEST_F(SpriteCacheTest, ASecondStartReadsEverySpriteBackByteForByteAndPaintsNothing) {
  const auto fresh = SpriteLibrary::Build(art_, fonts_);
  const auto first = Open();
  EXPECT_EQ(first->Painted(), fresh->Count());
  TheFile();  // written whole, under its final name, nothing left beside it
  const auto second = Open();
  EXPECT_EQ(second->Painted(), 0u);
  ExpectSameSprites(*fresh, *second);
}

TEST_F(SpriteCacheTest, PixelsLetGoOfComeBackTheSame) {
  const auto fresh = SpriteLibrary::Build(art_, fonts_);
  Open();
  const auto lib = Open();
  const SpriteImage& big = *lib->Find("Big");
  ASSERT_TRUE(lib->EnsurePixels(big));
  lib->ReleasePixels(big);
  EXPECT_TRUE(big.rgba.empty());
  ASSERT_TRUE(lib->EnsurePixels(big));
  EXPECT_TRUE(big.rgba == fresh->Find("Big")->rgba);
}

TEST_F(SpriteCacheTest, PixelsOfAFreshPaintComeBackFromTheFileItWrote) {
  const std::vector<uint8_t> painted = SpriteLibrary::Build(art_, fonts_)->Find("Dot1")->rgba;
  const auto lib = Open();  // painted, and the file written
  const SpriteImage& dot = *lib->Find("Dot1");
  ASSERT_TRUE(lib->EnsurePixels(dot));
  EXPECT_EQ(dot.rgba, painted);
  lib->ReleasePixels(dot);
  EXPECT_TRUE(dot.rgba.empty());
  ASSERT_TRUE(lib->EnsurePixels(dot));
  EXPECT_EQ(dot.rgba, painted);
}

// A first start paints beside the game: whatever is asked for first, before the workers reach
// it or while they paint it, has the very bytes of a paint of everything at once.
TEST_F(SpriteCacheTest, SpritesAskedForWhileTheFirstStartPaintsAreTheFreshPaint) {
  const auto fresh = SpriteLibrary::Build(art_, fonts_);
  const auto lib = SpriteLibrary::Open(art_, fonts_, cache_);
  for (const char* name : {"Dot1", "Big", "Dot0"}) {
    SCOPED_TRACE(name);
    const SpriteImage& image = *lib->Find(name);
    ASSERT_TRUE(lib->EnsurePixels(image));
    EXPECT_TRUE(image.rgba == fresh->Find(name)->rgba);
  }
  ExpectSameSprites(*fresh, *lib);
  lib->FinishCacheWrite();
  EXPECT_EQ(lib->Painted(), fresh->Count());
  // And the file it leaves is read back the same.
  ExpectSameSprites(*fresh, *Open());
}

// A first screen has all its sprites made ready at once, on several threads: from the pending
// paint on a first start, from the file after it; the same bytes either way.
TEST_F(SpriteCacheTest, AScreensSpritesMadeReadyTogetherAreTheFreshPaint) {
  const auto fresh = SpriteLibrary::Build(art_, fonts_);
  for (const char* start : {"first", "second"}) {
    SCOPED_TRACE(start);
    const auto lib = SpriteLibrary::Open(art_, fonts_, cache_);
    std::vector<const SpriteImage*> screen;
    for (const std::string& name : lib->Names()) screen.push_back(lib->Find(name));
    screen.push_back(screen.front());  // a sprite drawn twice on one screen
    lib->EnsurePixelsOf(screen);
    for (const SpriteImage* image : screen) EXPECT_TRUE(image->rgba == fresh->Find(image->name)->rgba) << image->name;
    lib->FinishCacheWrite();
  }
}

// Damage a cache can come to: each is noticed and the damaged sprites are painted again, never
// shown as they were read; the start after that has a sound file again.
struct Damage {
  const char* name;
  std::function<void(std::vector<char>&)> apply;
  bool everything;  // the damage reaches the list of sprites, so all of them are painted again
};

std::vector<char> ReadAll(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SpriteCacheTest, DamagedEntriesArePaintedAgainAndTheCacheIsSoundAgainAfter) {
  const Damage damages[] = {
      {"one byte flipped near the end", [](std::vector<char>& b) { b[b.size() - 3] ^= 0x40; }, false},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() - 10); }, false},
      {"the list of sprites touched", [](std::vector<char>& b) { b[40] ^= 0x20; }, true},
      {"cut inside the list", [](std::vector<char>& b) { b.resize(60); }, true},
      {"empty", [](std::vector<char>& b) { b.clear(); }, true},
  };
  const auto fresh = SpriteLibrary::Build(art_, fonts_);
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Open();
    const std::filesystem::path file = TheFile();
    std::vector<char> bytes = ReadAll(file);
    d.apply(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    const auto mended = Open();
    ExpectSameSprites(*fresh, *mended);
    if (d.everything)
      EXPECT_EQ(mended->Painted(), fresh->Count());
    else
      EXPECT_TRUE(mended->Painted() >= 1 && mended->Painted() < fresh->Count()) << mended->Painted();
    Open();
    const auto after = Open();
    EXPECT_EQ(after->Painted(), 0u);
    ExpectSameSprites(*fresh, *after);
  }
}

TEST_F(SpriteCacheTest, ChangedArtIsPaintedAndTheOldFileGoes) {
  Open();
  const std::filesystem::path old = TheFile();
  WriteArt(art_, "WIN 8");
  const auto changed = Open();
  EXPECT_EQ(changed->Painted(), changed->Count());
  EXPECT_NE(TheFile(), old);
  const auto fresh = SpriteLibrary::Build(art_, fonts_);
  ExpectSameSprites(*fresh, *changed);
}

TEST_F(SpriteCacheTest, ACacheThatCannotBeWrittenOnlyCostsTime) {
  // A file where the folder should be: nothing can be written, the game still has its sprites.
  const std::filesystem::path blocked = cache_ / "blocked";
  std::ofstream(blocked) << "x";
  class Capture : public LogSink {
  public:
    void Write(LogLevel, std::string_view line) override { lines += std::string(line) + "\n"; }
    std::string lines;
  } capture;
  const ScopedLogSink scoped(capture);
  auto lib = SpriteLibrary::Open(art_, fonts_, blocked);
  lib->FinishCacheWrite();
  EXPECT_NE(capture.lines.find("sprite cache"), std::string::npos) << capture.lines;
  const auto fresh = SpriteLibrary::Build(art_, fonts_);
  ExpectSameSprites(*fresh, *lib);
}

TEST(SpriteCacheShipped, TheShippedArtReadsBackAsFreshlyPainted) {
  const TempDir cache("cache-shipped");
  const FontCatalog fonts;
  const auto fresh = SpriteLibrary::Build(kShippedArt, fonts);
  auto painted = SpriteLibrary::Open(kShippedArt, fonts, cache);  // nothing cached: painted
  // Asked for while the workers paint, as the first frame of a first start does.
  ExpectSameSprites(*fresh, *painted);
  painted->FinishCacheWrite();
  ASSERT_EQ(painted->Painted(), painted->Count());
  const auto read = SpriteLibrary::Open(kShippedArt, fonts, cache);
  EXPECT_EQ(read->Painted(), 0u);
  ExpectSameSprites(*fresh, *read);
}

TEST(UserCache, FolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    const char* want;
  };
  const Case cases[] = {
      {"/tmp/xdg-cache", "/home/p", "/tmp/xdg-cache/scratch-game"},
      {nullptr, "/home/p", "/home/p/.cache/scratch-game"},
      {"", "/home/p", "/home/p/.cache/scratch-game"},
      {"relative/cache", "/home/p", "/home/p/.cache/scratch-game"},  // a relative one is ignored
      {nullptr, nullptr, ""},
  };
  const char* oldXdg = std::getenv("XDG_CACHE_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  for (const Case& c : cases) {
    if (c.xdg) ::setenv("XDG_CACHE_HOME", c.xdg, 1); else ::unsetenv("XDG_CACHE_HOME");
    if (c.home) ::setenv("HOME", c.home, 1); else ::unsetenv("HOME");
    EXPECT_EQ(UserCache::DefaultFolder(), std::filesystem::path(c.want)) << (c.xdg ? c.xdg : "(unset)");
  }
  if (oldXdg) ::setenv("XDG_CACHE_HOME", keepXdg.c_str(), 1); else ::unsetenv("XDG_CACHE_HOME");
  if (oldHome) ::setenv("HOME", keepHome.c_str(), 1); else ::unsetenv("HOME");
}

}  // namespace
