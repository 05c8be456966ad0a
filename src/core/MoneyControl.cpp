#include "core/MoneyControl.h"

#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "core/Util.h"
#include "persistence/SocialControl.h"
#include "platform/runtime/AppContext.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

void MoneyControl::set_Gem(int gem) {
  Gem += gem;
  Context().Prefs()->SetInt(PrefKeys::Gem, Gem);
  SaveManager::SaveImd(Context());
  Load_Gem();
  SocialControl::Coroutine_SaveCloudWithSavedData(GetRoom());
}

bool MoneyControl::Sub_Gem(int gem) {
  if (Gem < gem) return false;
  Gem -= gem;
  Context().Prefs()->SetInt(PrefKeys::Gem, Gem);
  SaveManager::SaveImd(Context());
  Load_Gem();
  return true;
}

void MoneyControl::set_Money(double money) {
  Money += money;
  Context().Prefs()->SetString(PrefKeys::Money, NumberText::Format(Money));
  SaveManager::Save(Context());
  Load_Money();
}

bool MoneyControl::Sub_Money(double money) {
  if (Money < money) return false;
  Money -= money;
  Context().Prefs()->SetString(PrefKeys::Money, NumberText::Format(Money));
  SaveManager::Save(Context());
  Load_Money();
  return true;
}

void MoneyControl::Load_Gem() {
  Gem = Context().Prefs()->GetInt(PrefKeys::Gem, 0);
  if (T_Gem) T_Gem->SetText(std::to_string(Gem));
}

void MoneyControl::Load_Money() {
  Money = StoredNumber::Read(*Context().Prefs(), PrefKeys::Money, "0");
  InitMoenyText();
}

void MoneyControl::InitMoenyText() {
  if (T_Money) T_Money->SetText(Util::GetMoneyString_OnlyNum(Money));
  if (T_Money_Short) T_Money_Short->SetText(Util::GetMoenyString(Money));
}

void MoneyControl::Load() {
  Load_Gem();
  Load_Money();
}
