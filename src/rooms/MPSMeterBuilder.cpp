/*
 * Places the income and tax readouts in the top bar, links the meter and the game manager to each
 * other, and applies the room's meter tuning.
 */
#include "rooms/MPSMeterBuilder.h"

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"
#include "scratch/MPSMeter.h"

MPSMeter& MPSMeterBuilder::Build(UiBuilder& ui, GameObject& bar, GameManager& gm, const RoomTuning& tuning) {
  // The right end of the top bar's lower row, the income on the left of the tax.
  GameObject& meterObj = ui.Rect(bar, "MPSMeter", {-125, -42}, {210, 30}, {1, 0.5f});
  MPSMeter& meter = meterObj.AddComponent<MPSMeter>();
  // The labels share a width of 210 from opposite ends: 96 for the income and 110 for the tax
  // leave 4 between them, so widening one makes them overlap.
  meter._Text_CurrentMPS = &ui.AddLabel(meterObj, {.name = "_Text_CurrentMPS", .pos = {48, 0}, .size = {96, 30},
                                                   .anchor = {0, 0.5f}, .text = "0", .fontSize = 20,
                                                   .alignment = TextAnchor::MiddleLeft, .singleLine = true});
  // This is only the starting text; nothing here derives it from the room's _Int_TaxRate.
  meter._Text_TAX = &ui.AddLabel(meterObj, {.name = "_Text_TAX", .pos = {-55, 0}, .size = {110, 30}, .anchor = {1, 0.5f},
                                            .text = "TAX : 33%", .fontSize = 18, .color = Palette::Coral,
                                            .singleLine = true});
  meter._GameManager = &gm;
  gm._MPSMeter = &meter;
  meter.ApplyTuning(tuning.mpsMeter);
  return meter;
}
