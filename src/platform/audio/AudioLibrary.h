#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

// Every sound of the game by name, synthesised from the recipes in <data root>/audio/*.json:
// all at once when the library is loaded, or each clip the first time its samples are asked for.
// Clips never move while the library lives (moving the library included), so sources may keep
// pointers to them.
class AudioLibrary {
public:
  enum class Synthesis {
    AtLoad,      // every clip made while loading, on all cores: the window, which plays them
    OnFirstUse,  // recipes read and checked, each clip made when first played: headless runs,
                 // which hear nothing and would spend a good part of a short run synthesising
  };
  // Builds every clip of every recipe file in `dataRoot`/audio, files in name order. Throws
  // std::runtime_error naming the file and the field of the first fault (and for a missing
  // folder or a clip name used twice): the game does not start on broken sound data.
  static AudioLibrary LoadFrom(const std::filesystem::path& dataRoot, Synthesis when = Synthesis::AtLoad);
  // The same from an explicit list of recipe files.
  static AudioLibrary LoadFiles(const std::vector<std::filesystem::path>& files, Synthesis when = Synthesis::AtLoad);

  // The clip called `name`, or null.
  const AudioClip* Find(std::string_view name) const;
  // Adds `clip`; throws std::runtime_error when its name is taken.
  const AudioClip& Add(AudioClip clip);
  std::size_t Count() const { return clips_.size(); }
  // Every clip name, in name order.
  std::vector<std::string_view> Names() const;

private:
  std::map<std::string, AudioClip, std::less<>> clips_;
};
