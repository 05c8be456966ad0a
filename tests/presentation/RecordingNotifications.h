#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LocalNotifications.h"

// Records what the game asks of the device's notifications, one line a call.
class RecordingNotifications final : public LocalNotifications {
public:
  void Cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }
  void Schedule(int id, int afterSeconds, std::string_view text) override {
    calls.push_back("schedule " + std::to_string(id) + " after " + std::to_string(afterSeconds) + " \"" +
                    std::string(text) + "\"");
  }
  void ClearDelivered() override { calls.push_back("clear"); }
  std::vector<std::string> calls;
};
