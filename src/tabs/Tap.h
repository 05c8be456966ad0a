#pragma once

#include <vector>

#include "platform/runtime/Component.h"

class Cell;

// One scrolling list of the tab panel. Only the pooled rows are declared so far (the start-up
// asks them for alerts); the layout and scrolling come with the panel.
class Tap : public Component {
public:
  std::vector<Cell*> _Arr_Cell;

  virtual void Init() {}
};
