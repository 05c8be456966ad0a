#pragma once

class Cell_Space;
class GameManager;
class GameObject;
class Tap;
class UiBuilder;

// The rows of the room list, each bound to one room: the three rooms and the one to come.
class RoomListBuilder {
public:
  // Pooled row `slot` of the room list, leading to room `slot` (the last to the room to come).
  static Cell_Space& BuildCell(UiBuilder& ui, GameObject& content, int slot, Tap& tap, GameManager& gm);
};
