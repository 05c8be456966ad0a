#pragma once

#include "platform/runtime/Component.h"

// Clips its object's descendants to its rectangle: taps outside it reach none of them. (The
// viewport of a ScrollView clips the same way without one.) Adds a RectTransform when missing.
class Mask : public Component {
protected:
  void OnAttached() override;
};
