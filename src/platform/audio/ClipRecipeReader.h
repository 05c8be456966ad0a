#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/ClipRecipe.h"

// Reads clip recipes from the game's JSON sound files (data/audio/*.json).
//
// A file is {"clips": {"Name": clip, ...}}. A clip is {"loop": bool, "length": seconds,
// "layers": [layer, ...]}. A layer is one voice ("osc", "gain", "envelope", "lowPass",
// "highPass", "pan", "slide", "seed") playing either one note ("freq" + "duration"), a chord
// ("chord": [..] + "duration"), or a sequence ("pattern" + "step", with "repeat", "legato",
// "stepScale"). Pitches are Hz or note names such as "C5", "F#4", "Bb3".
//
// The game refuses to start on a broken sound file, so every fault throws one DataError that
// reads "<file>: clip "<name>": <field>: <what is wrong>", the file named as it sits in the
// game's data ("data/audio/effects.json").
class ClipRecipeReader {
public:
  // The recipes of `file`, in name order; `file` is one of the files of data/audio/.
  static std::vector<ClipRecipe> ReadFile(const std::filesystem::path& file);
  // The recipes in `text`, reported in messages as coming from `fileLabel`.
  static std::vector<ClipRecipe> ReadText(std::string_view text, const std::string& fileLabel);
  // The frequency in Hz of a note name ("A4" is 440), or 0 when `name` is not one.
  static float NoteFrequency(std::string_view name);
};
