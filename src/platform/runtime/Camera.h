#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Room;

// The orthographic camera that shows the world objects of a room. Its object's position is the
// centre of the view; `OrthographicSize` is half the view's height in world units. Screen points
// are canvas units: 720 x 1280, y down from the top.
class Camera : public Component {
public:
  static constexpr float kCanvasWidth = 720.0f;
  static constexpr float kCanvasHeight = 1280.0f;

  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }

  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  // World units per canvas unit.
  float WorldPerScreenUnit() const { return 2.0f * orthographicSize_ / kCanvasHeight; }

  // The room's main camera: the first camera on an object tagged "MainCamera", else the first.
  static Camera* Main(Room& room);

private:
  float orthographicSize_ = 6.4f;
};
