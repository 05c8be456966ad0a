/*
 * Turns a class tier into a picture name and shows it, doing nothing when the capped tier is the
 * one already set. Tier 0 has its own picture when the language is Korean.
 */
#include "tabs/BackGround.h"

#include "core/GameManager.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/AppContext.h"
#include "presentation/LanguageControl.h"

// Index 9 becomes 5 in room 0 and 6 in room 1; other rooms take the index as it is.
int BackGround::ClampForRoom(int room, int index) {
  if (room == 0 && index >= 6) return 5;
  if (room == 1 && index >= 7) return 6;
  return index;
}

void BackGround::InitBackGroundSpriteWithIndex(int index) {
  const int result = ClampForRoom(_GameManager->_Int_SceneNum, index);
  if (result == _Int_Index) return;
  _Int_Index = result;
  const SpriteLibrary* sprites = Context().Service<SpriteLibrary>();
  auto show = [&](const std::string& name) {
    // Without a library (a bare test room) every name counts as there.
    if (!sprites || sprites->Has(name)) _SpriteRenderer->SetSprite(name);
  };
  const LanguageControl* language = _GameManager->_LanguageControl;
  if (result == 0 && language && language->GetLanguageIndex() == LanguageControl::kKorean) {
    show(_Str_Path + "0_KR");
    return;
  }
  show(_Str_Path + std::to_string(result));
}
