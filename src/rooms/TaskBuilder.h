#pragma once

class GameManager;
class GameObject;
class LanguageControl;
class UiBuilder;
struct RoomTuning;

// Builds the task list with its panel, a strip above the tab buttons, and the tutorial pages,
// which cover the whole screen on a canvas of their own.
class TaskBuilder {
public:
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning);
  static void BuildTutorial(UiBuilder& ui, GameObject& tutorialCanvas, GameManager& gm, LanguageControl& language,
                            const RoomTuning& tuning);
};
