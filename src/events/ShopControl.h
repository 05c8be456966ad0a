#pragma once

#include "platform/runtime/Component.h"

// Only what the gem-purchase confirmation calls is declared so far; the gem shop itself comes
// with its feature, and until then the room holds none (the caller checks).
class ShopControl : public Component {
public:
  // The player confirmed the selected purchase.
  void OnClickYesBtn() {}
  // The player turned the purchase down: the selected entry is forgotten.
  void OnClickNoBtn() {}
};
