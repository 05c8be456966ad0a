#pragma once

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Component.h"

// A companion beside the avatar who cheers when the avatar wins a 1st prize. Not built yet: the
// room holds none, so the companion lists are empty; joining only shows the companion and the
// cheer does nothing for now.
class Girl : public Component {
public:
  void Init() { GetGameObject().SetActive(true); }
  void ShowPrizeAnim() {}
};
