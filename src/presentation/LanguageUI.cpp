/*
 * Lets the player pick a language and applies it by reloading the room. A toggle only records its
 * index through toggleLanguage; nothing is stored or reloaded until SelectedLanguage runs. The new
 * wording then comes from the LanguageControl of the reloaded room, which reads the stored index
 * in Awake.
 */
#include "presentation/LanguageUI.h"

#include "core/PrefKeys.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/RoomLoader.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "presentation/LanguageControl.h"

void LanguageUI::Start() {
  if (!LC || !img_Language) return;
  const int current = LC->GetLanguageIndex();
  if (current >= 0 && current < static_cast<int>(img_List.size())) img_Language->SetSprite(img_List[static_cast<size_t>(current)]);
}

void LanguageUI::ShowPanel() {
  if (panel_LanguageUI) panel_LanguageUI->SetActive(true);
  const int current = LC ? LC->GetLanguageIndex() : 0;
  if (current >= 0 && current < static_cast<int>(Button_List.size()) && Button_List[static_cast<size_t>(current)])
    Button_List[static_cast<size_t>(current)]->SetIsOn(true);
}

void LanguageUI::HidePanel() {
  if (panel_LanguageUI) panel_LanguageUI->SetActive(false);
}

void LanguageUI::toggleLanguage(int _index) { index_Language = _index; }

void LanguageUI::SelectedLanguage() {
  // Stored before the reload, because LanguageControl::Awake takes its language from this value;
  // reloading first could bring back the old one.
  if (PreferenceStore* store = Context().Prefs()) {
    store->SetInt(PrefKeys::Lang, index_Language);
    store->Flush();
  }
  RoomLoader& rooms = GetEngine().Rooms();
  rooms.Load(rooms.CurrentName());
}
