#pragma once

class RoomLoader;

// Two small rooms that exercise the runtime from scenarios: buttons, a cover, a disabled
// button, a label, and a control that loads the other room.
class RuntimeTestRooms {
public:
  static void RegisterAll(RoomLoader& rooms);
};
