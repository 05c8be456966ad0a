#pragma once

#include <string>

// What tapping the lucky cat can give: a multiple of the ticket's money per scratch, some gems,
// or a buff. Event 0 is the money event and event 1 the gem event (their texts add the amount).
class LuckyCatEventInfo {
public:
  std::string INDEX = "KEY";
  // Buff to start (0 cat scratch, 1 auto scratch, 2 double income, 3 long double income);
  // negative for none.
  int Reward_Buf = -1;
  int Reward_Cash = 0;
  double Reward_Money = 0.0;
};
