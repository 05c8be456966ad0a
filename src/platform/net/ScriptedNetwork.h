#pragma once

#include "platform/net/Network.h"

// The network of headless runs: reachable or not, as the script says.
class ScriptedNetwork final : public Network {
public:
  bool IsReachable() const override { return reachable_; }
  void SetReachable(bool on) { reachable_ = on; }

private:
  bool reachable_ = true;
};
