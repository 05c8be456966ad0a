#pragma once

#include "platform/runtime/Component.h"

// The base of every upgrade row: turns an entry index into a filled row.
class Cell : public Component {
public:
  int _Int_Index = 0;

  // Fills the row for entry `index`.
  virtual void InitWithIndex(int /*index*/) {}
  // Whether the row's upgrade can be bought now (drives the tab alerts).
  virtual bool GetIsCanUpgrade() { return false; }
  // Number of entries of the list this kind of row belongs to.
  virtual int GetTotalCellNum() { return 0; }
};
