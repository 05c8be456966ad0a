/*
 * Makes a label and puts a LanguageLabel on the same object, bound to that label, the language
 * control and the key; the caller gets the label back.
 */
#include "rooms/CaptionBuilder.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageLabel.h"
#include "rooms/UiBuilder.h"

Text& CaptionBuilder::Add(UiBuilder& ui, GameObject& parent, LanguageControl& language, const std::string& key,
                          const TextDef& def) {
  Text& label = ui.AddLabel(parent, def);
  LanguageLabel& l = label.GetGameObject().AddComponent<LanguageLabel>();
  l._LanguageControl = &language;
  l._Text_Label = &label;
  l._Str_Key = key;
  return label;
}
