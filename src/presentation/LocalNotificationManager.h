#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

class GameManager;

// The game's one reminder, notification 7: "your friends' earnings are waiting". Every rule of
// when it is set or taken back is here; the operations need no manager object in the room (a
// room may place one, and then it keeps the reminder fresh every minute).
class LocalNotificationManager : public Component {
public:
  static constexpr int kReminder = 7;
  // The reminder's delay when the player switches reminders on while playing.
  static constexpr int kSwitchOnDelay = 28800;
  static constexpr double kRefreshInterval = 60.0;

  static LocalNotificationManager* Instance(Room& room);

  // Runs the refresh now and then every kRefreshInterval seconds.
  void Start() override;

  // Schedules notification `_id` `_Time` seconds from now with message `_Text`.
  static void CallLocalNotification(AppContext& ctx, int _id, int _Time, std::string_view _Text);
  static void CancelLocalNotification(AppContext& ctx, int _id);
  static void ClearAllNotifications(AppContext& ctx);
  // Switch on: the reminder again at the clock's offline limit; switch off: none.
  void RefreshLocalNotification();

  // Leaving the game (focus lost, or the quit confirmed): when one of the first four friends is
  // owned, the reminder is replaced by one at the offline limit, or only taken back when the
  // player switched reminders off. Nothing at all without such a friend.
  static void ScheduleOnLeave(GameManager& gm);
  // The settings switch: on sets the reminder kSwitchOnDelay ahead, off takes it back.
  static void OnSwitchChanged(GameManager& gm, bool on);
  // Whether the player owns one of the first four friends, who earn while the game is closed.
  static bool OwnsAnEarningFriend(const GameManager& gm);

private:
  static void Reschedule(GameManager& gm, int seconds);
  Routine RefreshEveryMinute();
};
