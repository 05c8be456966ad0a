#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Vec2.h"

// One object a room can place for its items: element i of the "Items" section's "_Arr_Items"
// is the object items with `_Int_ObjectIndex` i show.
struct ItemObjectTuning {
  std::string className;  // "Item", "Item_Closet" or "Item_Table"
  std::string tag;        // "Spoon" keeps the object hidden once placed; may be empty
  std::string name;       // the object's name in the room; not empty
  int parts = 1;          // part drawers, 1 or more
  int subParts = 0;       // drawers for secondary parts, 0 to `parts`
  bool animated = false;  // whether the object carries an animation
  float scale = 1.0f;     // how big the pictures are drawn, above 0
  // Where each part stands: a canvas point (x right, y down from the top-left), one per part.
  // The pictures' own pivots say which point of them sits there (under the legs of a floor
  // thing, the middle of a wall thing).
  std::vector<Vec2> at;
};

// The objects of a room's "Items" section; the room builder places one object for each.
struct ItemsTuning {
  std::vector<ItemObjectTuning> _Arr_Items;
};
