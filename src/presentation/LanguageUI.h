#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"

class GameObject;
class Image;
class LanguageControl;
class Toggle;

// The language picker: a panel with one toggle per language. Confirming stores the choice and
// reloads the room, so every label is filled again in the new language.
class LanguageUI : public Component {
public:
  // --- authored ---
  GameObject* panel_LanguageUI = nullptr;  // hidden until ShowPanel
  LanguageControl* LC = nullptr;
  Image* img_Language = nullptr;           // shows the current language's sprite
  std::vector<std::string> img_List;       // one sprite per language index
  std::vector<Toggle*> Button_List;        // one toggle per language index

  // Shows the current language's sprite.
  void Start() override;

  void ShowPanel();
  void HidePanel();
  // A toggle was switched on: remember its language.
  void toggleLanguage(int _index);
  // Stores the remembered language under "LANG" and reloads the room by its name.
  void SelectedLanguage();

  int PickedIndex() const { return index_Language; }

private:
  int index_Language = 0;
};
