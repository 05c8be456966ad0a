#pragma once

class GameManager;
class RoomTuning;
class UiBuilder;

// Builds the full-screen cover the room fades in and out with, on a canvas over everything.
// It is hidden until a fade needs it; its colour is the fade colour.
class FadeCoverBuilder {
public:
  static void Build(UiBuilder& ui, GameManager& gm, const RoomTuning& tuning);
};
