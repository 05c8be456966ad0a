#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

ToggleGroup::~ToggleGroup() {
  // Toggles may outlive the group (objects of a room go in no set order).
  for (Toggle* t : toggles_) t->group_ = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // A listener may move toggles between groups; index by index survives that.
  for (size_t i = 0; i < toggles_.size(); ++i) toggles_[i]->Apply(false, notify);
}

void ToggleGroup::Register(Toggle& t) {
  if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(toggles_, &t); }

void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
  for (size_t i = 0; i < toggles_.size(); ++i)
    if (toggles_[i] != &on) toggles_[i]->Apply(false, notify);
}
