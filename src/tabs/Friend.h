#pragma once

#include "platform/runtime/Component.h"
class FriendInfo;

// One friend actor: a helper in the room who earns money every second at its level. Not built
// yet: the room holds none, so the game manager's friend list is empty; the level and income
// are the fields the income totals read, and setting a friend up does nothing for now.
class Friend : public Component {
public:
  int _Int_Level = 0;
  double _Double_MPS = 0.0;

  void InitWithInfo(const FriendInfo* /*info*/) {}
};
