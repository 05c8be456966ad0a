#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/ClipRecipeReader.h"

AudioLibrary AudioLibrary::LoadFrom(const std::filesystem::path& dataRoot) {
  const std::filesystem::path folder = dataRoot / "audio";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error(folder.string() + ": the sound folder is missing");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (ec) throw std::runtime_error(folder.string() + ": cannot list the sound folder (" + ec.message() + ")");
  if (files.empty()) throw std::runtime_error(folder.string() + ": no sound recipes (*.json) in the folder");
  // Name order, so which file reports a clash does not depend on the file system.
  std::sort(files.begin(), files.end());
  return LoadFiles(files);
}

AudioLibrary AudioLibrary::LoadFiles(const std::vector<std::filesystem::path>& files) {
  AudioLibrary lib;
  for (const auto& file : files) {
    for (const ClipRecipe& recipe : ClipRecipeReader::ReadFile(file)) {
      if (lib.Find(recipe.name))
        throw std::runtime_error(file.string() + ": clips." + recipe.name + ": a clip of this name is already defined");
      lib.Add(AudioSynth::Render(recipe));
    }
  }
  return lib;
}

const AudioClip* AudioLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

const AudioClip& AudioLibrary::Add(AudioClip clip) {
  std::string name = clip.Name();
  auto [it, added] = clips_.try_emplace(std::move(name), std::move(clip));
  if (!added) throw std::runtime_error("sound clip \"" + it->first + "\" is already defined");
  return it->second;
}

std::vector<std::string_view> AudioLibrary::Names() const {
  std::vector<std::string_view> out;
  out.reserve(clips_.size());
  for (const auto& [name, clip] : clips_) out.push_back(name);
  return out;
}
