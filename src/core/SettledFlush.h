#pragma once

#include "platform/runtime/FrameHook.h"

class AppContext;

// The engine hook through which SaveManager's asked-for flush runs once the game has settled.
// One lives in each AppContext (SaveManager::Attach).
class SettledFlush final : public FrameHook {
public:
  void OnSettled() override;

  AppContext* context = nullptr;
};
