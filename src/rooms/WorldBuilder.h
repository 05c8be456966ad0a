#pragma once

class BackGround;
class Room;
class RoomTuning;

// Builds the world the UI sits over: the camera and the room's background, which the game
// manager takes once it exists.
class WorldBuilder {
public:
  static BackGround& Build(Room& room, int index, const RoomTuning& tuning);
};
