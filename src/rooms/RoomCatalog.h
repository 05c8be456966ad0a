#pragma once

class AppContext;
class RoomLoader;

// Tells the room loader about every room of the game and how each is built. Reads the
// authored data first: broken data throws one clear line and the game does not start.
class RoomCatalog {
public:
  static constexpr int kRoomCount = 3;
  static void RegisterAll(RoomLoader& rooms, AppContext& ctx);
};
