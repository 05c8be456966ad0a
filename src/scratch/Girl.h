#pragma once

#include "platform/runtime/Component.h"

// A companion beside the avatar who cheers when the avatar wins a 1st prize. Not built yet: the
// room holds none, so the companion lists are empty and the cheer does nothing for now.
class Girl : public Component {
public:
  void ShowPrizeAnim() {}
};
