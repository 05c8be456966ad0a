#pragma once

#include "platform/runtime/Component.h"

// The three timed bonuses (auto scratch, cat scratch, double income): their seconds left, icons,
// countdown and automatic scratching, kept in the store. Not built yet: the room holds none, so
// the game manager's reference stays empty and every check on it reads "no bonus running"; the
// counters here are the ones the ticket, the prize texts and the state report read.
class BuffManager : public Component {
public:
  int _Int_BufCount_AutoScratch = 0;
  int _Int_BufCount_CatScratch = 0;
  int _Int_BufCount_DoubleIncome = 0;

  void init() {}
  void ResetBufCount() {}
};
