#pragma once

#include "platform/runtime/Component.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the pop-up itself comes with its feature, and until then the room holds none (the callers check).
class PopUpView : public Component {
public:
  double GetAdReward() const { return 0.0; }
  void CloseView() {}
  void ShowSettingView() {}
  void ShowFreeCoinPopUp() {}
};
