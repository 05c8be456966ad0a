#pragma once

class Room;
struct GameData;

// Builds one of the game's rooms by composing the feature builders beside it: the world, the
// game manager, the ticket and its scratch presentation, sound, the top bar, the income meter,
// the fever gauge, the avatar, the main buttons, the tab panel, the dialogs, the language
// picker and the fade cover.
class GameRoomBuilder {
public:
  static void Build(Room& room, int index, GameData& data);
};
