#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class FontCatalog;
typedef struct _TTF_Font TTF_Font;

// The label fonts SDL_ttf has open, one per (font file, point size), opened on first use and
// kept for the life of the cache. A font that cannot be opened is reported once and answers
// null, so labels in it are simply not drawn.
class FontCache {
public:
  explicit FontCache(const FontCatalog& catalog);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Whether SDL_ttf started; without it every font is null.
  bool Available() const { return ttfStarted_; }
  // The catalogue's font `name` at `pointSize`, or null.
  TTF_Font* Get(std::string_view name, int pointSize);
  // The font in `file` at `pointSize`, or null.
  TTF_Font* GetFile(const std::filesystem::path& file, int pointSize);
  size_t OpenCount() const { return fonts_.size(); }

private:
  int FileIndex(const std::filesystem::path& file);

  const FontCatalog& catalog_;
  bool ttfStarted_ = false;
  std::vector<std::string> files_;
  std::vector<bool> reported_;  // per file: its failure was logged
  std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (file index, size); null: failed to open
};
