#pragma once

#include "platform/runtime/Vec2.h"

// The floating prize texts' values from a room's "PrizeEffect" section.
struct PrizeEffectTuning {
  // Texts the ticket keeps, so a quick run of paid tickets can show several at once.
  int _Int_PoolSize = 1;
  Color _Color_PrizeText{1.0f, 1.0f, 1.0f, 1.0f};
  int _Int_FontSize = 30;
};
