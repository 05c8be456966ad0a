#pragma once

class GameManager;
class GameObject;
class RoomTuning;
class UiBuilder;

// Builds the bonus timers: the buff manager and its three icons with their timer labels, a
// column down the left side of the game's canvas under the round buttons.
class BuffBuilder {
public:
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning);
};
