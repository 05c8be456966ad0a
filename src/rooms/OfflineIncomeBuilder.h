#pragma once

class GameManager;
class GameObject;
class UiBuilder;

// Builds the video dispatcher and the offline income: the button that shows while income waits
// and the pop-up that pays it, wired to the room's clock.
class OfflineIncomeBuilder {
public:
  // `canvas` is the game's canvas (the button), `dialogs` the dialog canvas, already holding the
  // notice, which stays drawn above the pop-up.
  static void Build(UiBuilder& ui, GameObject& canvas, GameObject& dialogs, GameManager& gm);
};
