#pragma once

class GameManager;
class Room;
class RoomTuning;

// Builds the room's placed objects from its "Items" tuning, all hidden until an owned item
// places them: each part a world sprite standing at its canvas point, the secondary parts over
// their parts, the friends' seats and tables in front of and behind the friends; and hands
// them to the game manager. A room whose items name an object it lacks does not build.
class ItemsBuilder {
public:
  static void Build(Room& room, GameManager& gm, const RoomTuning& tuning);
};
