#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

// The coin and gem bursts that fly from the avatar to the wallet when money or gems come in.
// Not built yet: the room holds none, so the game manager's reference stays empty (it checks);
// the bursts show nothing for now, while the money itself is paid as usual.
class CoinAnimation : public Component {
public:
  void ShowCoinAnimation(Vec2 /*pos*/, double /*money*/) {}
  void ShowGemAnimation(Vec2 /*pos*/, int /*gem*/) {}
};
