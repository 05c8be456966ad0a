#pragma once

#include <string_view>

// The device's local notifications, by the game's own notification numbers. Every notification
// the game sends carries the game's display name as its title and the same fixed look (colour,
// sound, vibration, lights); an implementation adds those itself.
class LocalNotifications {
public:
  virtual ~LocalNotifications() = default;
  virtual void Cancel(int id) = 0;
  // Schedules notification `id` to fire `afterSeconds` seconds from now with the message `text`.
  virtual void Schedule(int id, int afterSeconds, std::string_view text) = 0;
  // Takes away every notification of the game already shown on the device.
  virtual void ClearDelivered() = 0;
};
