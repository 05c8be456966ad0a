/*
 * Maps font names to paths in a fixed table; FileOf and MissingFonts check the disk at each call,
 * while Knows looks at names alone.
 */
#include "platform/render/FontCatalog.h"

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kNanum = "/usr/share/fonts/truetype/nanum/";
}  // namespace

FontCatalog::FontCatalog() {
  // The first entry must stay the fallback font, as FileOf returns front() when nothing else fits.
  fonts_ = {
      {"DejaVuSans", std::filesystem::path(kDejaVu) / "DejaVuSans.ttf"},
      {"DejaVuSans-Bold", std::filesystem::path(kDejaVu) / "DejaVuSans-Bold.ttf"},
      {"NanumGothic", std::filesystem::path(kNanum) / "NanumGothic.ttf"},
      {"NanumGothicBold", std::filesystem::path(kNanum) / "NanumGothicBold.ttf"},
  };
}

bool FontCatalog::Knows(std::string_view name) const {
  for (const auto& f : fonts_)
    if (f.name == name) return true;
  return false;
}

std::filesystem::path FontCatalog::FileOf(std::string_view name) const {
  for (const auto& f : fonts_) {
    if (f.name == name && std::filesystem::exists(f.file)) return f.file;
  }
  // Not checked for existence, so the path may name no file; FontCache then logs the failed open.
  return fonts_.front().file;
}

std::vector<std::string> FontCatalog::MissingFonts() const {
  std::vector<std::string> out;
  for (const auto& f : fonts_)
    if (!std::filesystem::exists(f.file)) out.push_back(f.name);
  return out;
}
