#include "platform/io/PlatformPaths.h"

#include <SDL.h>

#include <cstdlib>

std::filesystem::path PlatformPaths::DefaultDataDir() {
  if (char* p = SDL_GetPrefPath("", "scratch-game")) {
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
  }
  // SDL could not tell (no HOME?): fall back to the working directory rather than failing.
  return std::filesystem::current_path() / "scratch-game-data";
}
