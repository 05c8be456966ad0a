#pragma once

class FeverGauge;
class GameManager;
class Player;
class Room;
class RoomTuning;
class SoundControl;

// Builds the avatar in the world: it walks between its turning points, wears its class and
// the fever flames, and its middle is where coin bursts start.
class PlayerBuilder {
public:
  static Player& Build(Room& room, GameManager& gm, SoundControl& sound, FeverGauge& gauge, const RoomTuning& tuning);
};
