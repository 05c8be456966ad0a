#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

// Something a UI element draws. Holds only values; the renderer reads them. Adding a graphic
// gives its object a RectTransform when it has none.
class Graphic : public Component {
public:
  ::Color GetColor() const { return color_; }
  void SetColor(::Color c);
  // Changes the alpha only, keeping the colour.
  void SetAlpha(float a);

  // Whether the element stops taps (and takes them, for its control).
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool r);

  // Moves on with every change to what this graphic draws, so the renderer may keep what it
  // built from an unchanged one. The rectangle's size is not part of it.
  uint32_t Version() const { return version_; }

protected:
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
  void OnAttached() override;
  void Changed() { ++version_; }
  // Assigns and counts a change when the value differs.
  template <class T, class U>
  void Assign(T& field, const U& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

private:
  ::Color color_{};
  bool raycastTarget_;
  uint32_t version_ = 0;
};
