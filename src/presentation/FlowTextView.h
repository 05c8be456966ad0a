#pragma once

#include <string>
#include <vector>

#include "core/FlowTextViewTuning.h"
#include "platform/runtime/Component.h"

class RectTransform;
class Text;

// The news ticker: the messages scroll right to left through the frame one after another, on
// two labels taken in turn, and after the last one the ticker rests for a while before it starts
// again at the first. It runs as long as the banner exists.
//
// A label starts at the width W of the first label's rectangle (just past the frame's right
// edge) and the next message starts once it has reached -0.5 W; the one before keeps moving out.
class FlowTextView : public Component {
public:
  // --- authored ---
  RectTransform* _Rtr_Frame = nullptr;  // the window the messages show through
  Text* _Text_FlowText_0 = nullptr;
  Text* _Text_FlowText_1 = nullptr;
  std::vector<std::string> _Arr_FlowString;
  float _Float_FlowSpeed = 2.0f;  // canvas units a frame
  float _Float_Interval = 2.0f;   // seconds of rest after the last message

  // Takes the room's values, checked when the room's tuning was read.
  void ApplyTuning(const FlowTextViewTuning& tuning);

  void Start() override;

  // The message now coming in (its index in _Arr_FlowString).
  int CurrentIndex() const { return current_; }

private:
  Routine Flow();
  static void MoveLeft(Text& label, float by);

  int current_ = 0;
};
