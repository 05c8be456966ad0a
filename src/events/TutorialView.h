#pragma once

#include "platform/runtime/Component.h"

// The tutorial pages shown on a first start and after a reset. Not built yet: the room holds
// none, so the game manager's reference stays empty (it checks), and showing it does nothing.
class TutorialView : public Component {
public:
  void Show() {}
};
