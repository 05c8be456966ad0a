#pragma once

class FeverGauge;
class GameManager;
class GameObject;
class RoomTuning;
class UiBuilder;

// Builds the fever gauge between the top bar and the ticket: its back and the bar that fills.
class FeverGaugeBuilder {
public:
  static FeverGauge& Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning);
};
