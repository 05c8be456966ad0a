#pragma once

#include "platform/runtime/Component.h"

// The pop-up with two faces: free coins (for an ad or a review) and the settings. Not built yet:
// the room holds none, so the game manager's reference stays empty (it checks) and the free-coin
// and settings buttons only play their sound; the ad reward is nothing for now.
class PopUpView : public Component {
public:
  double GetAdReward() const { return 0.0; }
  void CloseView() {}
  void ShowSettingView() {}
  void ShowFreeCoinPopUp() {}
};
