#pragma once

#include <string>

// The text of one art recipe file and the name messages give it (its path, for shipped files).
struct ArtSource {
  std::string label;
  std::string text;
};
