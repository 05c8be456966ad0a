#pragma once

#include <functional>

#include "platform/runtime/Component.h"
#include "platform/ui/UiEvent.h"

class ToggleGroup;

// An on/off control; a tap flips it (within the rules of its group, if any).
class Toggle : public Component {
public:
  Toggle() = default;
  ~Toggle() override;

  bool IsOn() const { return isOn_; }
  // Tells the listeners only when the value changes (including toggles the group switches off).
  void SetIsOn(bool on) { Set(on, true); }
  // Same rules as SetIsOn, but no listener of any toggle hears of it.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool i) { interactable_ = i; }

  ToggleGroup* Group() const { return group_; }
  // Joins `group` (null: leaves its group). Joining while on switches the group's others off.
  void SetGroup(ToggleGroup* group);

  UiEvent<bool>& OnValueChanged() { return onValueChanged_; }
  int AddListener(std::function<void(bool)> handler) { return onValueChanged_.AddListener(std::move(handler)); }
  void RemoveListener(int id) { onValueChanged_.RemoveListener(id); }

  bool HandlesPointerClick() const override { return true; }
  bool AcceptsPointerClick() const override { return interactable_; }
  void OnPointerClick(const PointerEvent& e) override;

private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  // Changes the value with no group rules.
  void Apply(bool on, bool notify);

  UiEvent<bool> onValueChanged_;
  ToggleGroup* group_ = nullptr;
  bool isOn_ = false;
  bool interactable_ = true;
};
