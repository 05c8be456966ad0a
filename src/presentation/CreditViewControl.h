#pragma once

#include "platform/runtime/Component.h"

// The credits panel the settings open; its close button hides it again.
class CreditViewControl : public Component {
public:
  void ButtonAction_CloseView();
};
