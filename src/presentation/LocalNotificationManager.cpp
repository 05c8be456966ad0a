/*
 * Keeps the reminder in step with the player's switch and the clock's offline limit. Three
 * triggers lead here: the minute loop of a placed manager, leaving the game, and the settings
 * switch. Each ends in Reschedule or in a cancel of kReminder, so the shared id ties them
 * together. Without a LocalNotifications service the calls do nothing.
 */
#include "presentation/LocalNotificationManager.h"

#include <string>

#include "core/GameManager.h"
#include "persistence/Clock.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Room.h"
#include "platform/services/LocalNotifications.h"
#include "presentation/LanguageControl.h"

namespace {
// Offline income, and so its reminder, counts the first friend of each type.
constexpr int kEarningFriends = 4;
}  // namespace

LocalNotificationManager* LocalNotificationManager::Instance(Room& room) {
  return room.Instance<LocalNotificationManager>();
}

void LocalNotificationManager::Start() { StartRoutine("RefreshEveryMinute", RefreshEveryMinute()); }

Routine LocalNotificationManager::RefreshEveryMinute() {
  for (;;) {
    // The first pass runs before any wait. While the switch is on, each pass counts the full
    // offline limit from now again, so the reminder keeps moving ahead as long as the loop runs.
    RefreshLocalNotification();
    co_await Seconds(kRefreshInterval);
  }
}

void LocalNotificationManager::CallLocalNotification(AppContext& ctx, int _id, int _Time, std::string_view _Text) {
  if (LocalNotifications* n = ctx.Service<LocalNotifications>()) n->Schedule(_id, _Time, _Text);
}

void LocalNotificationManager::CancelLocalNotification(AppContext& ctx, int _id) {
  if (LocalNotifications* n = ctx.Service<LocalNotifications>()) n->Cancel(_id);
}

void LocalNotificationManager::ClearAllNotifications(AppContext& ctx) {
  if (LocalNotifications* n = ctx.Service<LocalNotifications>()) n->ClearDelivered();
}

void LocalNotificationManager::RefreshLocalNotification() {
  GameManager* gm = GameManager::Instance(GetRoom());
  if (!gm) return;
  if (gm->LoadNotiIsOn())
    Reschedule(*gm, gm->_Clock->GetOffLineTimeMaxSeconds());
  else
    CancelLocalNotification(Context(), kReminder);
}

bool LocalNotificationManager::OwnsAnEarningFriend(const GameManager& gm) {
  // A level above 0 means owned. Only indexes 0 to 3 are read, so owning just friend 4 gives
  // false.
  for (int i = 0; i < kEarningFriends; ++i)
    if (gm.LoadFriendLevel(i) > 0) return true;
  return false;
}

void LocalNotificationManager::ScheduleOnLeave(GameManager& gm) {
  // Tested before the switch: without an earning friend a pending reminder is neither replaced nor
  // cancelled.
  if (!OwnsAnEarningFriend(gm)) return;
  if (!gm.LoadNotiIsOn()) {
    CancelLocalNotification(gm.Context(), kReminder);
    return;
  }
  Reschedule(gm, gm._Clock->GetOffLineTimeMaxSeconds());
}

void LocalNotificationManager::OnSwitchChanged(GameManager& gm, bool on) {
  // kSwitchOnDelay is 28800 seconds, 8 hours; a later refresh or leave can replace it with the
  // offline limit.
  if (on)
    Reschedule(gm, kSwitchOnDelay);
  else
    CancelLocalNotification(gm.Context(), kReminder);
}

void LocalNotificationManager::Reschedule(GameManager& gm, int seconds) {
  // Cancelling first keeps at most one reminder pending.
  CancelLocalNotification(gm.Context(), kReminder);
  // A room without a language control still gets its reminder, with an empty message.
  const LanguageControl* language = LanguageControl::Instance(gm.GetRoom());
  CallLocalNotification(gm.Context(), kReminder, seconds,
                        language ? language->getCurrentLanguageText("LNOTI_0") : std::string());
}
