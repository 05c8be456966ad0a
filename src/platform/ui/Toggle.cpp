#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

Toggle::~Toggle() {
  if (group_) group_->Unregister(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_) group_->Unregister(*this);
  group_ = group;
  if (!group_) return;
  group_->Register(*this);
  if (isOn_) group_->TurnOthersOff(*this, true);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  if (!on && group_ && !group_->AllowSwitchOff()) return;  // the group keeps its one toggle on
  isOn_ = on;
  // The old choice hears that it went off before the new one hears that it came on, so a tab
  // bar hides the old page before showing the new one.
  if (on && group_) group_->TurnOthersOff(*this, notify);
  // A listener of another toggle may have changed this one meanwhile; it was told then.
  if (notify && isOn_ == on) onValueChanged_.Invoke(on);
}

void Toggle::Apply(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  if (notify) onValueChanged_.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent& /*e*/) {
  if (interactable_ && IsActiveAndEnabled()) SetIsOn(!isOn_);
}
