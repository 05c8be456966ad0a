/*
 * Keeps the wallet in step with the preference store. Each change is made in memory, written to
 * the store and saved, then loaded back, which also refreshes the labels. Load must run before the
 * first change, or the stored balance would be overwritten by one counted from 0.
 */
#include "core/MoneyControl.h"

#include <algorithm>
#include <cstdint>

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
  // Held at the ends of the int range: a huge reward must not wrap the wallet round to a debt.
  const int64_t sum = static_cast<int64_t>(Gem) + gem;
  Gem = static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX));
  Context().Prefs()->SetInt(PrefKeys::Gem, Gem);
  SaveManager::SaveImd(Context());
  Load_Gem();
  SocialControl::Coroutine_SaveCloudWithSavedData(GetRoom());
}

bool MoneyControl::Sub_Gem(int gem) {
  if (Gem < gem) return false;
  // The check above keeps a spend from taking the count below 0. Unlike a gain, it starts no cloud
  // upload.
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
  // Reloading drops digits the text cannot hold: 1234567890123456 is stored as
  // 1.23456789012346E+15 and comes back as 1234567890123460.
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
  // The same bounds as the clamp in set_Gem, so a count it stored reads back unchanged.
  Gem = StoredNumber::ReadInt(Context(), PrefKeys::Gem, 0, 0, INT32_MAX).value;
  if (T_Gem) T_Gem->SetText(std::to_string(Gem));
}

void MoneyControl::Load_Money() {
  Money = StoredNumber::ReadAmount(Context(), PrefKeys::Money, "0");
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
