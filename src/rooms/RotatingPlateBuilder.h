#pragma once

class GameManager;
class GameObject;
class UiBuilder;
struct RoomTuning;

// Builds the prize wheel: the spin button on the main screen, the panel it opens (on a canvas of
// its own, above the upgrade panel and below the dialogs) and the wheel itself, a body with its
// pegs, segment markers and flapper standing far off in the physics world, where nothing else
// of the room can touch it.
class RotatingPlateBuilder {
public:
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning);

  // Where the wheel stands in the world, and its size in world units.
  static constexpr float kWorldX = 20000.0f;
  static constexpr float kPegRadius = 230.0f;     // the ring the pegs stand on
  static constexpr float kFlapperPivot = 268.0f;  // above the hub
  static constexpr int kMarkerLayer = 8;
};
