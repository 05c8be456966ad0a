#pragma once

#include <string>
#include <vector>

// One object a room can place for its items: element i of the "Items" section's "_Arr_Items"
// is the object items with `_Int_ObjectIndex` i show.
struct ItemObjectTuning {
  std::string className;  // "Item", "Item_Closet" or "Item_Table"
  std::string tag;        // "Spoon" keeps the object hidden once placed; may be empty
  std::string name;       // the object's name in the room; not empty
  int parts = 1;          // part drawers, 1 or more
  int subParts = 0;       // drawers for secondary parts, 0 to `parts`
  bool animated = false;  // whether the object carries an animation
};

// The objects of a room's "Items" section. Nothing places them yet; they are read and checked
// with the rest so that the room that places them only copies them.
struct ItemsTuning {
  std::vector<ItemObjectTuning> _Arr_Items;
};
