#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/DataLocation.h"

// Turns one entry of an art file's sprite list into the plain entries its sprites are read
// from: the template folded in, every "$var" replaced, layer lists spliced, and for a sheet one
// entry per frame with each frame-by-frame value ({"tween": ...}, {"keys": ...}) worked out.
class ArtEntryExpander {
public:
  // Called once per sprite: its name, where messages about it point ("sprite \"A\"" or
  // "sheet \"A\" frame 2") and its fields, free of templates, vars and frame values.
  using Sink = std::function<void(std::string name, const DataLocation& where, const nlohmann::json& fields)>;

  // `entry` is element `index` of the sprites of the file at `file`; `templates` is the file's
  // templates object, or null when it has none.
  static void Expand(const nlohmann::json& entry, size_t index, const DataLocation& file,
                     const nlohmann::json* templates, const Sink& sink);
};
