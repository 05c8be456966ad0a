#pragma once

#include <vector>

#include "platform/runtime/Component.h"

class Toggle;

// Keeps at most one of its toggles on. Unless AllowSwitchOff, the toggle that is on cannot be
// switched off by tapping it or by SetIsOn(false): only another toggle turning on ends it.
class ToggleGroup : public Component {
public:
  ToggleGroup() = default;
  ~ToggleGroup() override;

  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool a) { allowSwitchOff_ = a; }

  bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
  // The toggle that is on, or null.
  Toggle* ActiveToggle() const;
  // Switches every toggle of the group off, telling their listeners when `notify`.
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& Toggles() const { return toggles_; }

private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  // `on` has just turned on: the others go off.
  void TurnOthersOff(const Toggle& on, bool notify);

  std::vector<Toggle*> toggles_;
  bool allowSwitchOff_ = false;
};
