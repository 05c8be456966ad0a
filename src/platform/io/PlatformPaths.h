#pragma once

#include <filesystem>

// Where the game keeps the player's files on this machine.
class PlatformPaths {
public:
  // The per-user data directory (~/.local/share/scratch-game/ on Linux).
  static std::filesystem::path DefaultDataDir();
};
