#pragma once

// The device's local notifications, by the game's own notification numbers. The schedule
// itself comes with the reminder feature; the start-up only cancels.
class LocalNotifications {
public:
  virtual ~LocalNotifications() = default;
  virtual void Cancel(int id) = 0;
};
