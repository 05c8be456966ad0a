#pragma once

#include "platform/runtime/Component.h"

// The avatar's speech bubble with its passing remarks. Not built yet: the room holds none, so
// the avatar's reference stays empty (it checks) and starting the remarks does nothing.
class Comment_Player : public Component {
public:
  void InitComment() {}
};
