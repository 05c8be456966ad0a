#include "rooms/WorldBuilder.h"

#include <string>

#include "core/RoomTuning.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Room.h"

void WorldBuilder::Build(Room& room, int index, const RoomTuning& tuning) {
  GameObject& cam = room.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();

  GameObject& bg = room.CreateObject("BackGroundSprite");
  SpriteRenderer& bgSprite = bg.AddComponent<SpriteRenderer>();
  const auto names = tuning.BackGroundSpriteNames();
  bgSprite.SetSprite(names.empty() ? "Sprite/Room/Background_" + std::to_string(index) : names.front());
  bgSprite.SetSortingOrder(-100);
}
