#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/services/LocalNotifications.h"

// The notifications of headless runs: what is pending is kept for the script to list, with the
// delay it was scheduled with. Nothing is ever delivered.
class ScriptedNotifications final : public LocalNotifications {
public:
  struct Pending {
    int afterSeconds = 0;
    std::string text;
  };
  void Cancel(int id) override { pending_.erase(id); }
  void Schedule(int id, int afterSeconds, std::string_view text) override {
    pending_[id] = Pending{afterSeconds, std::string(text)};
  }
  void ClearDelivered() override { ++clears_; }

  const std::map<int, Pending>& PendingById() const { return pending_; }
  int Clears() const { return clears_; }

private:
  std::map<int, Pending> pending_;
  int clears_ = 0;
};
