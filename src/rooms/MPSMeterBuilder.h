#pragma once

class GameManager;
class GameObject;
class MPSMeter;
class RoomTuning;
class UiBuilder;

// Builds the income meter on the top bar, under the gems: money per second and the tax rate.
class MPSMeterBuilder {
public:
  static MPSMeter& Build(UiBuilder& ui, GameObject& bar, GameManager& gm, const RoomTuning& tuning);
};
