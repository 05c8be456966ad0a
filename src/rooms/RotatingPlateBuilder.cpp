/*
 * Adds a "Spin" button near the canvas's top left corner; its tap calls the manager, held by
 * reference, which must outlive the button.
 */
#include "rooms/RotatingPlateBuilder.h"

#include "core/GameManager.h"
#include "platform/ui/Button.h"
#include "rooms/UiBuilder.h"

void RotatingPlateBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm) {
  ui.AddButton(canvas, {.name = "RotatingPlateButton", .pos = {80, -230}, .size = {120, 120}, .anchor = {0, 1},
                        .sprite = "UI/Button_Orange", .label = "Spin"})
      .AddListener([&gm] { gm.OnClickedRotatingPlateButton(); });
}
