/*
 * Turns the room's item tuning into hidden sprite objects and lists them in the game manager. A
 * first pass checks that each item record of this room points at an existing object; a second
 * creates one object per tuning entry, in order. An item's _Int_ObjectIndex therefore doubles as
 * an index into gm._Arr_Items. The manager must already hold its item records when this runs.
 */
#include "rooms/ItemsBuilder.h"

#include <stdexcept>
#include <string>

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "rooms/RoomAssets.h"
#include "tabs/ItemInfo.h"
#include "tabs/Item_Closet.h"
#include "tabs/Item_Table.h"

namespace {

// Canvas units per world unit of the room's camera, and the canvas point the camera looks at.
constexpr float kCanvasPerWorld = 100.0f;
constexpr Vec2 kCanvasCentre{360.0f, 640.0f};

// Drawing orders: the background lies at -100, the friends at 5 and the avatar at 10. Furniture
// stands behind everyone; a friend sits in front of its seat and behind the seat's arms.
constexpr int kFurnitureOrder = 2;
constexpr int kSeatOrder = 4;
constexpr int kSeatFrontOrder = 6;

// Canvas y grows downwards and world y upwards, hence the swapped subtraction: canvas {460, 540}
// becomes world {1, 1}.
Vec2 WorldPoint(Vec2 canvas) {
  return {(canvas.x - kCanvasCentre.x) / kCanvasPerWorld, (kCanvasCentre.y - canvas.y) / kCanvasPerWorld};
}

// Names must match exactly; any other name yields a plain Item without an error.
Item& AddItem(GameObject& obj, const std::string& className) {
  if (className == "Item_Closet") return obj.AddComponent<Item_Closet>();
  if (className == "Item_Table") return obj.AddComponent<Item_Table>();
  return obj.AddComponent<Item>();
}

SpriteRenderer& Part(Room& room, GameObject& parent, const std::string& name, Vec2 at, float scale, int order) {
  GameObject& part = room.CreateObject(name, &parent);
  // This is a local position, so it equals the world point only while the parents, the item's
  // object and the "Items" group, stay unmoved and unscaled.
  part.GetTransform().SetLocalPosition(WorldPoint(at));
  part.GetTransform().SetLocalScale({scale, scale});
  SpriteRenderer& sprite = part.AddComponent<SpriteRenderer>();
  sprite.SetSortingOrder(order);
  return sprite;
}

}  // namespace

void ItemsBuilder::Build(Room& room, GameManager& gm, const RoomTuning& tuning) {
  const std::vector<ItemObjectTuning>& objects = tuning.items._Arr_Items;
  for (const ItemInfo& info : gm._Arr_ItemInfo) {
    // Another room's items index that room's objects, so they cannot be checked against this list.
    if (info.GetRoomNum() != room.Index()) continue;
    // With three objects the valid indices are 0 to 2, and 3 throws. The check runs before any
    // object is created.
    if (info._Int_ObjectIndex < 0 || static_cast<size_t>(info._Int_ObjectIndex) >= objects.size())
      throw std::runtime_error("data/rooms/room" + std::to_string(room.Index()) + ".json: Items._Arr_Items: item " +
                               std::to_string(info._Int_Index) + " is shown by object " +
                               std::to_string(info._Int_ObjectIndex) + ", which the room does not have (it has " +
                               std::to_string(objects.size()) + ")");
  }

  GameObject& group = room.CreateObject("Items");
  gm._Arr_Items.clear();
  for (size_t i = 0; i < objects.size(); ++i) {
    const ItemObjectTuning& t = objects[i];
    GameObject& obj = room.CreateObject("_Arr_Items[" + std::to_string(i) + "]", &group);
    obj.SetTag(t.tag);
    Item& item = AddItem(obj, t.className);
    item._GameManager = &gm;
    const bool seats = t.className == "Item_Table";
    for (int k = 0; k < t.parts; ++k) {
      const std::string n = "[" + std::to_string(k) + "]";
      // The tuning must supply a point for each part, as this access has no bounds check.
      const Vec2 at = t.at[static_cast<size_t>(k)];
      item._Arr_Renderer.push_back(&Part(room, obj, "_Arr_Renderer" + n, at, t.scale, seats ? kSeatOrder : kFurnitureOrder));
      // Sub-part k shares the point and scale of part k: 2 parts and 1 sub-part give two renderers
      // and one more at the first one's place. Sub-parts beyond the number of parts are not
      // created.
      if (k < t.subParts)
        item._Arr_SubRenderer.push_back(
            &Part(room, obj, "_Arr_SubRenderer" + n, at, t.scale, seats ? kSeatFrontOrder : kFurnitureOrder));
    }
    if (t.animated) {
      item._Animator = &obj.AddComponent<Animator>(RoomAssets::Controller(room, "item_spin"));
      item._Animator->SetEnabled(false);
    }
    // Nothing shows before an owned item places it.
    for (SpriteRenderer* part : item._Arr_Renderer) part->GetGameObject().SetActive(false);
    for (SpriteRenderer* part : item._Arr_SubRenderer) part->GetGameObject().SetActive(false);
    // The object is switched off as well as its parts, so showing a part takes activating both.
    obj.SetActive(false);
    gm._Arr_Items.push_back(&item);
  }
}
