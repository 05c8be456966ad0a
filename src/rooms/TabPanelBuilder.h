#pragma once

class GameManager;
class GameObject;
class LanguageControl;
class SoundControl;
class UiBuilder;

// Builds the sliding upgrade panel: its tab buttons, titles, alerts, the five pooled lists and
// their cells.
class TabPanelBuilder {
public:
  // `canvas` is a canvas drawn above the game and below the dialogs.
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, LanguageControl* language, SoundControl& sound);
};
