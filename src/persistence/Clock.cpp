/*
 * Turns the device clock into seconds since the game's own epoch and stores two moments as text:
 * the last rewarded video and the last time the player left. Losing focus stores the leaving time;
 * starting or regaining focus measures the gap to it and may show the offer button. A click on
 * that button passes the counted seconds, times the rate, to the pop-up.
 */
#include "persistence/Clock.h"

#include <climits>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "persistence/PopUpVIew_OffLineIncome.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Button.h"
#include "presentation/LocalNotificationManager.h"

Clock* Clock::Instance(Room& room) { return room.Instance<Clock>(); }

// Start already reads the floor and the cap, so tuning applied later misses the first offer.
void Clock::ApplyTuning(const ClockTuning& tuning) {
  _Double_ADCoolTime = tuning._Double_ADCoolTime;
  _Double_OffLineIncomeRate = tuning._Double_OffLineIncomeRate;
  _Double_OffLineTime_MIN = tuning._Double_OffLineTime_MIN;
  _Double_OffLineTime_MAX = tuning._Double_OffLineTime_MAX;
}

double Clock::TotalSecondOf(AppContext& ctx) {
  DeviceClock* c = ctx.Clock();
  return c ? c->UnixSeconds() - kEpochUnixSeconds : 0.0;
}

double Clock::GetTotalSecond() const { return TotalSecondOf(Context()); }

void Clock::Start() {
  LocalNotificationManager::CancelLocalNotification(Context(), kReminderNotification);
  LocalNotificationManager::ClearAllNotifications(Context());
  InitWithServerTime();
}

void Clock::OnApplicationFocus(bool focused) {
  if (focused) {
    if (isFocused) return;
    isFocused = true;
    InitWithServerTime();
    return;
  }
  isFocused = false;
  SaveLastTime();
  StopAllRoutines();
  if (_GameManager) LocalNotificationManager::ScheduleOnLeave(*_GameManager);
}

// With a cool-down of 600, a video at 1000 and now 1200, 400 seconds are left; at 1700 the sum is
// -100 and 0 is returned.
double Clock::GetAdRemainTime() const {
  const double last = StoredNumber::Read(Context(), PrefKeys::AdTime, "0");
  const double remain = _Double_ADCoolTime - (GetTotalSecond() - last);
  return remain < 0.0 ? 0.0 : remain;
}

void Clock::SaveAdTime() {
  if (PreferenceStore* p = Context().Prefs()) p->SetString(PrefKeys::AdTime, NumberText::Format(GetTotalSecond()));
  SaveManager::SaveImd(Context());
}

// A stored "0" puts the last video at the epoch, so the cool-down counts as long over.
void Clock::ResetAdTime() {
  if (PreferenceStore* p = Context().Prefs()) p->SetString(PrefKeys::AdTime, "0");
  SaveManager::SaveImd(Context());
}

void Clock::SaveLastTime() {
  if (PreferenceStore* p = Context().Prefs()) p->SetString(PrefKeys::LastSeenTime, NumberText::Format(GetTotalSecond()));
  SaveManager::SaveImd(Context());
}

int Clock::GetOffLineTimeMaxSeconds() const {
  // The tuning only lets whole seconds in; a value set some other way is cut down to what a
  // notification delay can hold rather than wrapping around.
  if (!(_Double_OffLineTime_MAX > 0.0)) return 0;
  // Must stay ahead of the cast: converting a double beyond the int range is undefined. NaN has
  // already left through the check above.
  if (_Double_OffLineTime_MAX >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(_Double_OffLineTime_MAX);
}

bool Clock::OfferShown() const {
  return _Btn_OfflineIncome && _Btn_OfflineIncome->GetGameObject().ActiveSelf();
}

void Clock::InitWithServerTime() {
  if (OfferShown()) return;
  LocalNotificationManager::CancelLocalNotification(Context(), kReminderNotification);
  _Double_OfflineTime = 0.0;
  double away = GetTotalSecond() - StoredNumber::Read(Context(), PrefKeys::LastSeenTime, "0");
  // With the default limits, 100000 seconds away count as 28800, while 45 or exactly 60 bring no
  // offer.
  if (away > _Double_OffLineTime_MAX) away = _Double_OffLineTime_MAX;
  // A clock moved back gives a negative time away, which is never above the floor.
  if (!(away > _Double_OffLineTime_MIN)) return;
  if (!_GameManager || !LocalNotificationManager::OwnsAnEarningFriend(*_GameManager)) return;
  _Double_OfflineTime = away;
  if (_Btn_OfflineIncome) _Btn_OfflineIncome->GetGameObject().SetActive(true);
}

void Clock::OnClick_BtnOfflineIncome() {
  if (_Btn_OfflineIncome) _Btn_OfflineIncome->GetGameObject().SetActive(false);
  if (_PopupView) _PopupView->InitOffLineIncome(_Double_OfflineTime * _Double_OffLineIncomeRate);
}
