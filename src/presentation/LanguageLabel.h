#pragma once

#include <string>

#include "platform/runtime/Component.h"

class LanguageControl;
class Text;

// A fixed caption in the current language: on its first frame the label takes the text of its
// key and the language's font. The captions of the settings, the free coins and the shop are
// such labels; the texts the game writes itself are not.
class LanguageLabel : public Component {
public:
  // --- authored ---
  LanguageControl* _LanguageControl = nullptr;
  Text* _Text_Label = nullptr;
  std::string _Str_Key;
  int _Int_SizeUnit = 3;  // how much the label grows in Korean

  void Start() override;
};
