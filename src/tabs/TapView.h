#pragma once

#include <vector>

#include "platform/runtime/Component.h"

class Tap;

// The sliding upgrade panel. Only what the start-up and the wallet call is declared so far;
// the panel itself comes with its feature, and until then the room holds none.
class TapView : public Component {
public:
  std::vector<Tap*> _Arr_Tap;

  void InitTapViewWithIndex(int /*index*/) {}
  void SetAlertWithIndex(int /*index*/, bool /*canUpgrade*/) {}
  void RemoveAllParttime() {}
  void CompleteParttime(int /*index*/) {}
};
