#pragma once

#include <string>
#include <vector>

class GameObject;
class LanguageControl;
class UiBuilder;

// Builds the language picker: the badge button that opens it and its panel with one row per
// language, the title card's labels on top.
class LanguagePickerBuilder {
public:
  // `button` is where the opening badge goes, `canvas` a canvas above the game for the panel.
  static void Build(UiBuilder& ui, GameObject& buttonParent, GameObject& canvas, LanguageControl& language,
                    const std::vector<std::string>& languageIds);
};
