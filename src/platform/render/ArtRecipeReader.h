#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/ArtRecipe.h"
#include "platform/render/ArtSource.h"

class FontCatalog;

// Reads sprite recipes from the game's art files (data/art/*.json; data/art/README.md shows
// the format by example).
//
// A file is {"palette": {name: "#RRGGBB", ...}, "templates": {name: entry, ...},
// "sprites": [entry, ...]}, every part optional. Palettes of all files are pooled; templates
// belong to their file. An entry names one sprite ("name") or a sheet of numbered frames
// ("sheet": stem, "frames": N, giving stem0..stemN-1), has a "size", optional "pivot",
// "pixelsPerUnit", "border", and "layers" bottom first. "template" starts the entry from a
// template (its fields replaced by the entry's, "vars" merged, "addLayers" appended); a string
// "$name" anywhere is replaced by that var. In a sheet, {"tween": [a, b]} and
// {"keys": [v0, v1, ...]} are values that change from frame to frame.
//
// The game refuses to start on broken art, so every fault throws one DataError that reads
// "<file>: sprite "<name>" layer <index>: <field>: <what is wrong>". Files read from disk are
// named as they sit in the game's data, "data/art/ui.json".
//
// The work is shared out: ArtEntryExpander folds templates, vars and frames into plain entries,
// ArtSpriteParser reads each into a recipe with ArtShapeReader and ArtPaintReader.
class ArtRecipeReader {
public:
  // The recipes of `files`, in file order and then in the order they are written.
  static std::vector<ArtRecipe> ReadFiles(const std::vector<std::filesystem::path>& files, const FontCatalog& fonts);
  // The same from texts already in memory; also catches one sprite name used twice.
  static std::vector<ArtRecipe> ReadSources(const std::vector<ArtSource>& sources, const FontCatalog& fonts);
  // One text, reported in messages as coming from `label`.
  static std::vector<ArtRecipe> ReadText(std::string_view text, const std::string& label, const FontCatalog& fonts);
};
