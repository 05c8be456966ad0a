#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

// A sprite, or a plain coloured rectangle when the sprite name is empty. Stops taps unless told
// otherwise.
class Image : public Graphic {
public:
  Image() : Graphic(true) {}

  // Resource name of the sprite; empty for a plain rectangle.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string_view name) {
    if (sprite_ == name) return;
    sprite_.assign(name);
    Changed();
  }
  // Fits the sprite inside the rectangle keeping its proportions, instead of stretching it.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool p) { Assign(preserveAspect_, p); }
  // Part of the width drawn, from the left (bars); kept within 0..1.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { Assign(fillAmount_, std::clamp(f, 0.0f, 1.0f)); }
  // Degrees counter-clockwise about the rectangle's pivot, as a world sprite turns: a dial, a
  // wheel. Only whole sprites turn (not nine-sliced ones), and taps still find the unturned
  // rectangle.
  float Rotation() const { return rotation_; }
  void SetRotation(float degrees) { Assign(rotation_, degrees); }

private:
  std::string sprite_;
  bool preserveAspect_ = false;
  float fillAmount_ = 1.0f;
  float rotation_ = 0.0f;
};
