/*
 * Keeps colours by name and turns recipe text into colour values. Parse cuts the text at the first
 * "@", reads the part before it as "transparent", then as hex, then as a palette name, and scales
 * the alpha by the part after it. Text that fits nowhere gives an empty result, leaving the caller
 * to report it.
 */
#include "platform/render/ArtPalette.h"

#include <charconv>

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ArtPalette::Add(const std::string& name, Color color) { return colors_.try_emplace(name, color).second; }

std::optional<Color> ArtPalette::Find(std::string_view name) const {
  auto it = colors_.find(name);
  if (it == colors_.end()) return std::nullopt;
  return it->second;
}

std::optional<Color> ArtPalette::ParseHex(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For "#FF6B6B80" the last pair lands in channel 3 as 128 / 255, about 0.5; with six digits
    // the alpha stays 1.
    channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{channel[0], channel[1], channel[2], channel[3]};
}

std::optional<Color> ArtPalette::Parse(std::string_view text) const {
  std::string_view base = text;
  float alpha = 1.0f;
  if (const size_t at = text.find('@'); at != std::string_view::npos) {
    base = text.substr(0, at);
    const std::string_view number = text.substr(at + 1);
    const char* end = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(number.data(), end, alpha);
    if (ec != std::errc() || ptr != end || !(alpha >= 0.0f && alpha <= 1.0f)) return std::nullopt;
  }
  std::optional<Color> c = base == "transparent" ? Color{1, 1, 1, 0} : ParseHex(base);
  if (!c) c = Find(base);
  if (!c) return std::nullopt;
  c->a *= alpha;
  return c;
}
