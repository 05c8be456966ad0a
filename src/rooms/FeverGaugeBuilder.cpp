/*
 * Builds the fever gauge near the top of the canvas: a back plate that carries the FeverGauge
 * component and, inside it, the bar image the gauge is given. It links gauge and game manager both
 * ways and then applies the tuning.
 */
#include "rooms/FeverGaugeBuilder.h"

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rooms/UiBuilder.h"
#include "scratch/FeverGauge.h"

FeverGauge& FeverGaugeBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning) {
  GameObject& gaugeObj = ui.Rect(canvas, "FeverGauge", {0, -175}, {320, 28}, {0.5f, 1});
  ui.AddImage(gaugeObj, "UI/Bar_Back").SetRaycastTarget(false);
  FeverGauge& gauge = gaugeObj.AddComponent<FeverGauge>();
  // The bar shrinks toward its left end; its colour comes from the gauge.
  GameObject& gaugeBar = ui.Rect(gaugeObj, "_Rtr_Bar", {4, 0}, {312, 20}, {0, 0.5f});
  // With the pivot on the left edge, x = 4 places that edge, so the full bar spans 4 to 316 of the
  // 320-wide back.
  gaugeBar.GetRectTransform()->SetPivot({0, 0.5f});
  Image& gaugeImage = ui.AddImage(gaugeBar, "");
  gaugeImage.SetRaycastTarget(false);
  gauge._Rtr_Bar = gaugeBar.GetRectTransform();
  gauge._Image_Bar = &gaugeImage;
  gauge._GameManager = &gm;
  gm._FeverGauge = &gauge;
  gauge.ApplyTuning(tuning.feverGauge);
  return gauge;
}
