#include "presentation/FlowTextView.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr double kTimeSlack = 1e-6;
}

void FlowTextView::ApplyTuning(const FlowTextViewTuning& tuning) {
  _Arr_FlowString = tuning._Arr_FlowString;
  _Float_FlowSpeed = tuning._Float_FlowSpeed;
  _Float_Interval = tuning._Float_Interval;
}

void FlowTextView::Start() { StartRoutine("Flow", Flow()); }

void FlowTextView::MoveLeft(Text& label, float by) {
  RectTransform* r = label.GetGameObject().GetRectTransform();
  Vec2 p = r->AnchoredPosition();
  p.x -= by;
  r->SetAnchoredPosition(p);
}

Routine FlowTextView::Flow() {
  Text* labels[2] = {_Text_FlowText_0, _Text_FlowText_1};
  const float w = _Text_FlowText_0->GetGameObject().GetRectTransform()->Size().x;
  const float end = -0.5f * w;
  // A banner without messages, or one that does not move, shows nothing and waits for nothing.
  if (_Arr_FlowString.empty() || !(_Float_FlowSpeed > 0.0f)) co_return;
  for (;;) {
    Text* last = labels[0];
    for (size_t i = 0; i < _Arr_FlowString.size(); ++i) {
      current_ = static_cast<int>(i);
      Text* label = labels[i % 2];
      label->SetText(_Arr_FlowString[i]);
      RectTransform* r = label->GetGameObject().GetRectTransform();
      r->SetAnchoredPosition({w, r->AnchoredPosition().y});
      last = label;
      while (r->AnchoredPosition().x > end) {
        co_await NextFrame();
        MoveLeft(*labels[0], _Float_FlowSpeed);
        MoveLeft(*labels[1], _Float_FlowSpeed);
      }
    }
    // The rest after the last message: only it moves on, out of the frame.
    // Read as the runtime's own waits read seconds: a rest of 2 seconds is 120 frames at 60 a
    // second every time, not 121 when the summed frame times fall a hair short.
    const double restUntil = GetTime().GameTime() + _Float_Interval - kTimeSlack;
    while (GetTime().GameTime() < restUntil) {
      co_await NextFrame();
      MoveLeft(*last, _Float_FlowSpeed);
    }
  }
}
