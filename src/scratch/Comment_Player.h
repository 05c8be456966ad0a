#pragma once

#include "platform/runtime/Component.h"


// Only what the avatar calls is declared so far; the speech bubble itself comes with its feature, and until then the room holds none (the callers check).
class Comment_Player : public Component {
public:
  void InitComment() {}
};
