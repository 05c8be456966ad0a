#pragma once

#include <string>
#include <vector>

// The burst values from a room's "CoinAnimation" section. Distances are world units, steps are
// per frame, durations are frames.
struct CoinAnimationTuning {
  // Coin looks: entry k stands for a coin worth 50 to the power k.
  std::vector<std::string> _Arr_CoinSprite{"Sprite/Coin"};
  // Gem looks: entry 0 stands for 1 gem, entry k for 25 x k gems.
  std::vector<std::string> _Arr_GemSprite{"Sprite/Gem"};
  float _Float_Target_y = 3.0f;         // from the start point down to the floor, above 0
  float _Float_StartVelocity = 0.2f;    // upward step at launch, above 0
  float _Float_Gravity = 0.012f;        // what the upward step loses each frame, above 0
  float _Float_MaxDelta = 0.05f;        // sideways step range; max not below min
  float _Float_MinDelta = -0.05f;
  int _Int_StayFrame = 20;              // rest after the last bounce, 0 or more
  int _Int_MoneyBagFrame = 24;          // flight to the bag, 2 or more
  int _Int_DefaultCoinCount = 30;       // coins made with the room, 0 or more
  int _Int_DefaultContainerCount = 3;   // containers made with the room, 0 or more
  int _Int_BounceCount = 2;             // 0 or more
  int _Int_MAXCoinCount = 25;           // most sprites in one burst, 1 or more
  float _Float_BounceFactor = 0.5f;     // each bounce's launch share, 0 to 1
};
