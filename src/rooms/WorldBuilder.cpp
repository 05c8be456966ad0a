/*
 * Creates the main camera and the background object, and hands the background its renderer and the
 * tuning's picture path. `index` matters only when the tuning lists no background names: room 3
 * then shows Background_3.
 */
#include "rooms/WorldBuilder.h"

#include <string>

#include "core/RoomTuning.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Room.h"
#include "tabs/BackGround.h"

BackGround& WorldBuilder::Build(Room& room, int index, const RoomTuning& tuning) {
  GameObject& cam = room.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();

  GameObject& bg = room.CreateObject("BackGround");
  SpriteRenderer& bgSprite = bg.AddComponent<SpriteRenderer>();
  const auto names = tuning.BackGroundSpriteNames();
  // The first picture until the items pick the class tier's.
  bgSprite.SetSprite(names.empty() ? "Sprite/Room/Background_" + std::to_string(index) : names.front());
  // Far below zero, so sprites with a higher sorting order are drawn over the background.
  bgSprite.SetSortingOrder(-100);
  BackGround& back = bg.AddComponent<BackGround>();
  back._SpriteRenderer = &bgSprite;
  back._Str_Path = tuning._Str_BackGroundPath;
  return back;
}
