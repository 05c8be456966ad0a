#include "platform/audio/AudioLibrary.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/ClipRecipeReader.h"
#include "platform/runtime/ParallelJobs.h"

namespace {
// The shortest stretch of a long clip made in one piece. A note that sounds in two stretches
// is worked out in both, so stretches are only as short as the cores need to share the work.
constexpr int64_t kShortestStretch = 2 * AudioClip::kSampleRate;
}  // namespace

AudioLibrary AudioLibrary::LoadFrom(const std::filesystem::path& dataRoot, Synthesis when) {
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
  return LoadFiles(files, when);
}

AudioLibrary AudioLibrary::LoadFiles(const std::vector<std::filesystem::path>& files, Synthesis when) {
  std::vector<ClipRecipe> recipes;
  std::set<std::string, std::less<>> names;
  for (const auto& file : files) {
    for (ClipRecipe& recipe : ClipRecipeReader::ReadFile(file)) {
      if (!names.insert(recipe.name).second)
        throw std::runtime_error(file.string() + ": clips." + recipe.name + ": a clip of this name is already defined");
      recipes.push_back(std::move(recipe));
    }
  }

  if (when == Synthesis::OnFirstUse) {
    AudioLibrary lib;
    for (ClipRecipe& recipe : recipes) {
      const AudioSynth::Mix shape = AudioSynth::Measure(recipe);
      auto kept = std::make_shared<const ClipRecipe>(std::move(recipe));
      lib.Add(AudioClip(kept->name, shape.channels, static_cast<std::size_t>(shape.frames), kept->loop,
                        [kept] { return AudioSynth::RenderSamples(*kept); }));
    }
    return lib;
  }

  // The music is most of the work, so with enough cores long clips are cut into stretches of
  // a few seconds, and every stretch and short clip is made on whichever core is free, the
  // longest first.
  std::vector<AudioSynth::Mix> mixes;
  mixes.reserve(recipes.size());
  int64_t allFrames = 0;
  for (const ClipRecipe& recipe : recipes) {
    mixes.push_back(AudioSynth::Start(recipe));
    allFrames += mixes.back().frames;
  }
  const int64_t stretch = std::max(kShortestStretch, allFrames / ParallelJobs::UsableCores() + 1);
  struct Piece {
    size_t clip;
    int64_t first, end;
  };
  std::vector<Piece> pieces;
  for (size_t i = 0; i < recipes.size(); ++i) {
    const int64_t frames = mixes[i].frames;
    for (int64_t first = 0; first < frames; first += stretch) pieces.push_back({i, first, std::min(frames, first + stretch)});
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.end - a.first > b.end - b.first; });
  ParallelJobs::Run(pieces.size(), [&](size_t k) {
    const Piece& piece = pieces[k];
    AudioSynth::RenderFrames(recipes[piece.clip], piece.first, piece.end, mixes[piece.clip]);
  });

  AudioLibrary lib;
  for (size_t i = 0; i < recipes.size(); ++i) lib.Add(AudioSynth::Finish(recipes[i], std::move(mixes[i])));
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
