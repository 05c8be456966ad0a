#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LocalNotifications.h"

class DataDirectory;
class DeviceClock;

// The reminders of the desktop. A phone shows a reminder while the game is closed; here a
// transient timer of the player's systemd user session does, one unit per notification number
// so it can be stopped and replaced, running notify-send when it fires. Every program is started
// with an argument list, never through a shell, so no reminder text is ever read as a command.
// The schedule is also kept in notifications.json in the data directory; where the desktop has
// no user systemd the schedule is all there is, and one log line says so.
class SystemdNotifications final : public LocalNotifications {
public:
  // What is kept of one scheduled reminder.
  struct Entry {
    int64_t dueUnixSeconds = 0;
    std::string text;
  };
  static constexpr std::string_view kFile = "notifications.json";

  SystemdNotifications(DataDirectory& files, const DeviceClock& clock);

  void Cancel(int id) override;
  void Schedule(int id, int afterSeconds, std::string_view text) override;
  void ClearDelivered() override;

  // The title every reminder shows: the game's display name.
  void SetTitle(std::string title) { title_ = std::move(title); }
  // The unit a notification number's timer runs as.
  static std::string UnitName(int id);
  const std::map<int, Entry>& Scheduled() const { return entries_; }

private:
  // Whether the user's systemd answers; asked once, the first time it matters.
  bool TimersAvailable();
  // Runs `args` (args[0] looked up on PATH) to its end; its exit status, or nullopt when it could
  // not be started or did not exit normally.
  static std::optional<int> Run(const std::vector<std::string>& args);
  void StopTimer(int id);
  void Load();
  void Save();

  DataDirectory& files_;
  const DeviceClock& clock_;
  std::string title_ = "Scratch Game";
  std::map<int, Entry> entries_;
  std::optional<bool> timers_;
};
