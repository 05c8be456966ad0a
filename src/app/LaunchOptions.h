#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/render/RendererChoice.h"

// How the program was asked to run (the command line).
struct LaunchOptions {
  bool headless = false;
  bool help = false;
  bool helpScript = false;  // list the scenario commands and stop
  std::filesystem::path dataDir;   // the player's files; empty = the platform default
  std::filesystem::path assets;    // the shipped data/ folder; empty = found next to the program
  std::string script;              // headless: scenario file, "-" for standard input
  std::string cloud;               // saved games: a folder or a WebDAV address; empty = settings.json
  std::string timeZone = "UTC";   // a zone of the time-zone database, checked when read
  bool timeZoneGiven = false;     // --tz was given (the window otherwise lives in the system's zone)
  uint64_t seed = 20261223;
  bool seedGiven = false;
  // Store backups instead of a game: list them, or restore backup N (1 = the newest).
  bool listBackups = false;
  int restoreBackup = 0;
  // Headless: where the autoplayer's progress report goes (a CSV and a chart); empty = none.
  std::filesystem::path reportDir;
  // Window: the session is written to this file as a scenario script that replays it; empty = not.
  std::filesystem::path recordFile;
  // Which rooms to run: the game's, or the small rooms that exercise the runtime in scenarios.
  std::string roomSet = "game";
  // Window: closes the window by itself after this many frames, as a player closing it would
  // (unlisted; tests of the window use it). 0: never.
  int quitAfterFrames = 0;
  // Window: how it draws (--renderer auto|gpu|software).
  RendererChoice::Kind renderer = RendererChoice::Kind::Auto;
};
