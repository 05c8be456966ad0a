#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

// A world sprite: drawn at its object's position, scale, rotation and flip (Transform), seen
// through the main camera. Higher sorting orders are drawn in front; equal orders keep the
// order in which the objects were created.
class SpriteRenderer : public Component {
public:
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string_view name) {
    if (sprite_ == name) return;
    sprite_.assign(name);
    ++version_;
  }
  ::Color GetColor() const { return color_; }
  void SetColor(::Color c) {
    if (color_ == c) return;
    color_ = c;
    ++version_;
  }
  void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Moves on with every change to what is drawn.
  uint32_t Version() const { return version_; }

private:
  std::string sprite_;
  ::Color color_{};
  int sortingOrder_ = 0;
  uint32_t version_ = 0;
};
