#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The player's cache folder: things the game can always make again (painted sprites,
// synthesised sounds), kept so that the next start need not make them. Losing any of it costs
// time, never data, so every failure here is a note in the log and the game makes the thing anew.
class UserCache {
public:
  // $XDG_CACHE_HOME/scratch-game, else ~/.cache/scratch-game; empty when neither can be told
  // (no HOME), and then nothing is cached.
  static std::filesystem::path DefaultFolder();
  // What tells this build of the program from any other: its version and the program file's own
  // size and time, so a rebuilt painter never reads what an older one left.
  static std::string ProgramIdentity();
  // The whole of `file` into `out`; false when it cannot be read.
  static bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out);
  // Writes `file` whole or not at all: into a temporary file beside it, then renamed over it, so
  // a reader (or a crash) never sees half of it. Makes the folder when missing. False, with the
  // reason in `error`, when it cannot.
  static bool WriteFile(const std::filesystem::path& file, const void* data, size_t size, std::string& error);
  // Removes the files of `folder` whose names start with `prefix`, except `keep`: what earlier
  // versions of the art or the program left behind.
  static void RemoveOthers(const std::filesystem::path& folder, std::string_view prefix, const std::filesystem::path& keep);
  // Sixteen hexadecimal digits of `value`, for file names.
  static std::string Hex(uint64_t value);
};
