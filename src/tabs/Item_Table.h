#pragma once

#include "tabs/Item.h"

// Seats and tables for the friends: part 0 always shows, part k (k from 1) only while friend
// actor k has somebody, so the room lays a place for each friend the player has.
class Item_Table : public Item {
public:
  void Init() override;
};
