#pragma once

class GameManager;
class GameRecords;
class LanguageControl;
class Room;
class RoomTuning;

// Builds the room's game manager with the records and the room's own numbers, and the
// services beside it that have no screen of their own: the clock and the social control.
class GameManagerBuilder {
public:
  static GameManager& Build(Room& room, GameRecords& records, const RoomTuning& tuning, LanguageControl& language);
};
