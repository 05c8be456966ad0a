#pragma once

class GameManager;
class Room;
class SoundControl;

// Builds every audio source of the room, in the music and the effects groups the sound
// switches turn on and off, with the clips each plays.
class SoundBuilder {
public:
  static SoundControl& Build(Room& room, GameManager& gm);
};
