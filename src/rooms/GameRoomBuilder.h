#pragma once

class Room;
struct GameData;

// Builds one of the game's rooms: its camera and background, the ticket, the top bar and the
// main buttons, and the controllers that run them, wired to each other and to the records.
class GameRoomBuilder {
public:
  static void Build(Room& room, int index, GameData& data);
};
