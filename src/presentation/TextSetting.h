#pragma once

#include "platform/runtime/Component.h"

class LanguageControl;
class Text;

// Fills the three fixed labels of the title card in the current language.
class TextSetting : public Component {
public:
  LanguageControl* LC = nullptr;
  Text* T0 = nullptr;
  Text* T1 = nullptr;
  Text* T2 = nullptr;

  void Start() override;
};
