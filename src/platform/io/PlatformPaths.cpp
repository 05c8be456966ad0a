#include "platform/io/PlatformPaths.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <system_error>

// The build works this out from the install directories it was configured with.
#ifndef SG_DATA_FROM_BIN
#define SG_DATA_FROM_BIN "../share/scratch-game/data"
#endif

std::filesystem::path PlatformPaths::DefaultDataDir() {
  if (char* p = SDL_GetPrefPath("", "scratch-game")) {
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
  }
  // SDL could not tell (no HOME?): fall back to the working directory rather than failing.
  return std::filesystem::current_path() / "scratch-game-data";
}

std::filesystem::path PlatformPaths::ProgramDir() {
  // The kernel's own link names the executable even when it was started through a symlink or
  // from another working directory; SDL asks the same question on systems without it.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.is_absolute()) return exe.parent_path();
  if (char* base = SDL_GetBasePath()) {
    // SDL ends the folder with a separator; the parent of that is the folder itself.
    const std::filesystem::path out = std::filesystem::path(base).parent_path();
    SDL_free(base);
    return out;
  }
  return {};
}

std::vector<std::filesystem::path> PlatformPaths::ShippedDataCandidates(const std::filesystem::path& programDir) {
  // The installed layout is compiled in relative to the program, never as an absolute path,
  // so a tree moved to another prefix still finds its data.
  return {(programDir / "data").lexically_normal(), (programDir / SG_DATA_FROM_BIN).lexically_normal()};
}

std::optional<std::filesystem::path> PlatformPaths::FindShippedData(const std::filesystem::path& programDir) {
  if (programDir.empty()) return std::nullopt;
  for (const std::filesystem::path& dir : ShippedDataCandidates(programDir)) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return dir;
  }
  return std::nullopt;
}

std::filesystem::path PlatformPaths::ShippedDataDir(const std::filesystem::path& chosen) {
  return ShippedDataDir(chosen, chosen.empty() ? ProgramDir() : std::filesystem::path());
}

std::filesystem::path PlatformPaths::ShippedDataDir(const std::filesystem::path& chosen,
                                                    const std::filesystem::path& programDir) {
  if (!chosen.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(chosen, ec))
      throw std::runtime_error("--assets " + chosen.string() + ": there is no such folder");
    return chosen;
  }
  if (auto found = FindShippedData(programDir)) return *found;
  if (programDir.empty())
    throw std::runtime_error("the game's data cannot be found: the program's own folder is unknown (give --assets DIR)");
  std::string looked;
  for (const std::filesystem::path& dir : ShippedDataCandidates(programDir))
    looked += (looked.empty() ? "" : " and ") + dir.string();
  throw std::runtime_error("the game's data is missing: looked in " + looked + " (give --assets DIR)");
}
