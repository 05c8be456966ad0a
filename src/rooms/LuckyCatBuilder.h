#pragma once

class GameManager;
class GameObject;
class GameRecords;
class RoomTuning;
class SoundControl;
class UiBuilder;

// Builds the lucky animal that walks along the floor in front of the room and the reward
// pop-up its catch opens, wired to the video dispatcher.
class LuckyCatBuilder {
public:
  // `dialogs` is the dialog canvas, already holding the notice, which stays above the pop-up.
  static void Build(UiBuilder& ui, GameObject& dialogs, GameManager& gm, GameRecords& records, SoundControl& sound,
                    const RoomTuning& tuning);
};
