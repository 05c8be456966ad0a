#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the game-services platform tells about one saved game.
struct SavedGameMetadata {
  std::string name;
  std::string description;
  double playedSeconds = 0.0;
  // Counts the commits the saved game has had; an open remembers it, so a commit can tell that
  // another device committed in between (a conflict).
  uint64_t revision = 0;
  bool isOpen = false;  // came from a successful open; only such metadata may be written
};

// The change a commit makes beside the bytes.
struct SavedGameUpdate {
  std::string description;
  double playedSeconds = 0.0;
  std::vector<uint8_t> coverPng;  // empty: no cover
};
