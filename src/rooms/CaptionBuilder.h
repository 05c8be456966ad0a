#pragma once

#include <string>

#include "rooms/TextDef.h"

class GameObject;
class LanguageControl;
class Text;
class UiBuilder;

// Fixed captions of the pop-ups: a label whose text is a key of the language table, written in
// the current language when the room starts.
class CaptionBuilder {
public:
  static Text& Add(UiBuilder& ui, GameObject& parent, LanguageControl& language, const std::string& key,
                   const TextDef& def);
};
