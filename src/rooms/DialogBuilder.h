#pragma once

class GameManager;
class GameObject;
class LanguageControl;
class SoundControl;
class UiBuilder;

// Builds the room's dialogs: the notice, the reward notice, the yes/no confirmation, the general
// pop-up and the toast area, hidden until they are shown.
class DialogBuilder {
public:
  // `canvas` is a canvas drawn above the game and the tab panel. The quit button goes on `hud`,
  // the game's own canvas with the other buttons of the room, when there is one (else on
  // `canvas`, under every dialog).
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, LanguageControl* language, SoundControl& sound,
                    GameObject* hud = nullptr);
};
