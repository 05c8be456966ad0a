#pragma once

#include "platform/runtime/Component.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the companion itself comes with its feature, and until then the room holds none (the callers check).
class Girl : public Component {
public:
  void ShowPrizeAnim() {}
};
