#pragma once

#include "platform/runtime/Component.h"

// The task list: goals such as scratching or earning so much, with a reward for each. Not built
// yet: the room holds none, so the game manager's reference stays empty (it checks); the
// counting hooks it calls on a scratch, a payout, an upgrade or a collected job do nothing for
// now.
class TaskControl : public Component {
public:
  void Init() {}
  void ResetTaskData() {}
  void Count_Money(double /*value*/) {}
  void Count_Scratch() {}
  void Count_LotteryUpgrade() {}
  void Count_Parttime() {}
  void Count_Cat() {}
  void Count_FriendBuy() {}
  void Count_ItemBuy() {}
  void InitSpecialTask(int /*index*/, int /*num*/) {}
};
