#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The fonts labels may name, and the files they come from (Debian's DejaVu and Nanum packages).
// "DejaVuSans" and "DejaVuSans-Bold" for Latin text, "NanumGothic" and "NanumGothicBold" for
// Korean. An unknown name falls back to "DejaVuSans".
class FontCatalog {
public:
  FontCatalog();
  // The file of `name`, or of the fallback font when the name is unknown or its file missing.
  std::filesystem::path FileOf(std::string_view name) const;
  bool Knows(std::string_view name) const;
  // Fonts whose files are missing on this machine (reported once at start-up).
  std::vector<std::string> MissingFonts() const;

private:
  struct Entry {
    std::string name;
    std::filesystem::path file;
  };
  std::vector<Entry> fonts_;
};
