#pragma once

#include <nlohmann/json.hpp>

class Application;

// The game's side of the `state` line: the room, the wallet, the ticket in play and the player's
// progress, read from the running game. The same in either face, so a window session and its
// replay can be held side by side; what the device around the game did (requests, videos,
// notifications) is the face's own to add.
class GameState {
public:
  static nlohmann::json Of(Application& app);
};
