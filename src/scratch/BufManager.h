#pragma once

#include "platform/runtime/Component.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the buff timer itself comes with its feature, and until then the room holds none (the callers check).
class BufManager : public Component {
public:
  int _Int_BufCount_AutoScratch = 0;
  int _Int_BufCount_CatScratch = 0;
  int _Int_BufCount_DoubleIncome = 0;

  void init() {}
  void ResetBufCount() {}
};
