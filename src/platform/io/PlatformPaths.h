#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// Where the game keeps the player's files on this machine, and where it finds its own.
class PlatformPaths {
public:
  // The per-user data directory (~/.local/share/scratch-game/ on Linux).
  static std::filesystem::path DefaultDataDir();

  // The folder the running program was started from (the executable's own folder, whatever the
  // working directory); empty when the system cannot tell.
  static std::filesystem::path ProgramDir();

  // The places the shipped data/ folder is looked for, for a program in `programDir`, in order:
  // beside the program (a build tree), then the installed layout (<prefix>/bin/scratch_game
  // reads <prefix>/share/scratch-game/data).
  static std::vector<std::filesystem::path> ShippedDataCandidates(const std::filesystem::path& programDir);
  // The first candidate that is a folder, or nothing.
  static std::optional<std::filesystem::path> FindShippedData(const std::filesystem::path& programDir);

  // The shipped data the game reads: `chosen` when given (--assets), else the folder found
  // beside the program. Throws std::runtime_error with one line naming where it looked when
  // there is no such folder.
  static std::filesystem::path ShippedDataDir(const std::filesystem::path& chosen);
  // The same for a program in `programDir`.
  static std::filesystem::path ShippedDataDir(const std::filesystem::path& chosen, const std::filesystem::path& programDir);
};
