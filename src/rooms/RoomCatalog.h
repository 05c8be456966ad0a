#pragma once

class RoomLoader;

// Tells the room loader about every room of the game and how each is built.
class RoomCatalog {
public:
  static void RegisterAll(RoomLoader& rooms);
};
