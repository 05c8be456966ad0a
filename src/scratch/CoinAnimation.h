#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the burst itself comes with its feature, and until then the room holds none (the callers check).
class CoinAnimation : public Component {
public:
  void ShowCoinAnimation(Vec2 /*pos*/, double /*money*/) {}
  void ShowGemAnimation(Vec2 /*pos*/, int /*gem*/) {}
};
