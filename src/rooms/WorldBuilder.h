#pragma once

class Room;
class RoomTuning;

// Builds the world the UI sits over: the camera and the room's background picture.
class WorldBuilder {
public:
  static void Build(Room& room, int index, const RoomTuning& tuning);
};
