#pragma once

#include "platform/runtime/Component.h"


// Only what the ticket, the wallet and the start-up call is declared so far; the scratch layer itself comes with its feature, and until then the room holds none (the callers check).
class ScratchMotion : public Component {
public:
  void InitForNew() {}
  void InitWithIndex(int /*spoonIndex*/) {}
  void InitForBuf() {}
  void InitColor(int /*backColorIndex*/) {}
  void ShowScratchMotion(int /*index*/) {}
  void ShowCatScratchMotion(int /*index*/) {}
};
