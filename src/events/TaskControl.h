#pragma once

#include "platform/runtime/Component.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the task list itself comes with its feature, and until then the room holds none (the callers check).
class TaskControl : public Component {
public:
  void Init() {}
  void ResetTaskData() {}
  void Count_Money(double /*value*/) {}
  void Count_Scratch() {}
  void Count_LotteryUpgrade() {}
};
