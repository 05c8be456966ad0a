/*
 * Opens fonts on demand and remembers each outcome, failures included, under a file index and
 * point size; Get resolves a name to a path through the catalogue and GetFile does the lookup.
 */
#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include "platform/render/FontCatalog.h"
#include "platform/runtime/Log.h"

FontCache::FontCache(const FontCatalog& catalog) : catalog_(catalog) {
  // SDL_ttf counts its starts, so every cache may start and stop it on its own; it needs no
  // video subsystem, which keeps headless runs free of any display.
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_)
    Log::Printf(LogLevel::Warning, "labels will not be drawn: SDL_ttf did not start: %s", TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts must be closed before TTF_Quit shuts the library down; null entries are remembered
  // failures.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  if (ttfStarted_) TTF_Quit();
}

int FontCache::FileIndex(const std::filesystem::path& file) {
  const std::string s = file.string();
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i] == s) return static_cast<int>(i);
  files_.push_back(s);
  // Grows in step with files_, so one index serves both; nothing is removed, so indexes held in
  // font keys stay valid.
  reported_.push_back(false);
  return static_cast<int>(files_.size() - 1);
}

TTF_Font* FontCache::Get(std::string_view name, int pointSize) { return GetFile(catalog_.FileOf(name), pointSize); }

TTF_Font* FontCache::GetFile(const std::filesystem::path& file, int pointSize) {
  if (!ttfStarted_ || pointSize <= 0) return nullptr;
  const int index = FileIndex(file);
  const auto key = std::make_pair(index, pointSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(files_[index].c_str(), pointSize);
  // Reported per file, not per size: a bad file asked for at 12 and 20 logs one warning.
  if (!font && !reported_[index]) {
    reported_[index] = true;
    Log::Printf(LogLevel::Warning, "labels in \"%s\" will not be drawn: %s", files_[index].c_str(), TTF_GetError());
  }
  fonts_.emplace(key, font);
  return font;
}
