#pragma once

#include "platform/runtime/Component.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the gauge itself comes with its feature, and until then the room holds none (the callers check).
class FeverGauge : public Component {
public:
  void InitGauge() {}
  void IncreseGauge() {}
  bool GetIsFever() const { return false; }
  int GetCount() const { return 0; }
};
