#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Vec2.h"

// The game's named colours ("coral", "skyDeep"...), shared by every art file, so a sprite says
// what it means and a tweak of the palette reaches all of them.
class ArtPalette {
public:
  // Adds `name`; false when the name is taken (the first definition stays).
  bool Add(const std::string& name, Color color);
  // The colour called `name`, or nothing.
  std::optional<Color> Find(std::string_view name) const;
  // A colour as the recipes write it: a palette name, "transparent", "#RRGGBB" or "#RRGGBBAA",
  // optionally followed by "@alpha" (0..1) as in "white@0.4"; nothing when it is none of those.
  std::optional<Color> Parse(std::string_view text) const;
  // "#RRGGBB" or "#RRGGBBAA", or nothing.
  static std::optional<Color> ParseHex(std::string_view text);

private:
  std::map<std::string, Color, std::less<>> colors_;
};
