/*
 * Passes a tap to Click only while interactable, active and enabled.
 */
#include "platform/ui/Button.h"

void Button::OnPointerClick(const PointerEvent& /*e*/) {
  if (interactable_ && IsActiveAndEnabled()) Click();
}
