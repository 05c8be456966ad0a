#pragma once

#include "tabs/Item.h"

// The wardrobe: like any object, except that the glam wardrobe stands its one picture where the
// plain wardrobe's second door hangs.
class Item_Closet : public Item {
public:
  void Init() override;
};
