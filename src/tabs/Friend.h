#pragma once

#include "platform/runtime/Component.h"
class FriendInfo;

// Only what the ticket, the wallet and the start-up call is declared so far; the friend actor itself comes with its feature, and until then the room holds none (the callers check).
class Friend : public Component {
public:
  int _Int_Level = 0;
  double _Double_MPS = 0.0;

  void InitWithInfo(const FriendInfo* /*info*/) {}
};
