#pragma once

#include <functional>

#include "platform/runtime/Component.h"
#include "platform/ui/UiEvent.h"

// A control that runs its listeners when tapped. A button that is not interactable still takes
// the tap, so nothing behind it is pressed.
class Button : public Component {
public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool i) { interactable_ = i; }

  int AddListener(std::function<void()> handler) { return onClick_.AddListener(std::move(handler)); }
  void RemoveListener(int id) { onClick_.RemoveListener(id); }
  void RemoveAllListeners() { onClick_.RemoveAllListeners(); }
  UiEvent<>& OnClick() { return onClick_; }

  // Runs the listeners in order, whatever Interactable says (code pressing the button itself).
  void Click() { onClick_.Invoke(); }

  bool HandlesPointerClick() const override { return true; }
  bool AcceptsPointerClick() const override { return interactable_; }
  void OnPointerClick(const PointerEvent& e) override;

private:
  UiEvent<> onClick_;
  bool interactable_ = true;
};
