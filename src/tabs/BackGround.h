#pragma once

#include "platform/runtime/Component.h"

// The room's background, which changes as the player owns more items. Not built yet: the room
// holds none and the world builder draws the room's first background itself; changing the
// picture does nothing for now.
class BackGround : public Component {
public:
  void InitBackGroundSpriteWithIndex(int /*index*/) {}
};
