/*
 * Converts points between world and canvas units around the camera object's position, and picks
 * the camera that stands for a room.
 */
#include "platform/runtime/Camera.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"

Vec2 Camera::WorldToScreen(Vec2 world) const {
  const Vec2 c = GetGameObject().GetTransform().Position();
  const float k = WorldPerScreenUnit();
  // With the default size 6.4, k is 0.01: a point one unit right of and above the centre lands at
  // (460, 540).
  return {kCanvasWidth * 0.5f + (world.x - c.x) / k, kCanvasHeight * 0.5f - (world.y - c.y) / k};
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  const Vec2 c = GetGameObject().GetTransform().Position();
  const float k = WorldPerScreenUnit();
  return {c.x + (screen.x - kCanvasWidth * 0.5f) * k, c.y - (screen.y - kCanvasHeight * 0.5f) * k};
}

Camera* Camera::Main(Room& room) {
  // Asked every drawn frame, so the walk copies nothing.
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  room.ForEachObject([&](GameObject& o) {
    // Once a tagged camera is found the remaining objects are skipped; those being destroyed never
    // count.
    if (tagged || o.Destroying()) return;
    if (Camera* c = o.GetComponent<Camera>()) {
      if (o.CompareTag("MainCamera")) tagged = c;
      if (!first) first = c;
    }
  });
  return tagged ? tagged : first;
}
