#include "events/PanelRoulette.h"

#include <algorithm>

#include "events/Roulette.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scratch/SoundControl.h"

void PanelRoulette::ShowRoulette() {
  GetGameObject().SetActive(true);
  Follow();
}

void PanelRoulette::CloseRoulette() {
  if (_SoundControl) _SoundControl->PlayButtonSFX_OK();
  // The wheel turns on while the panel is closed: a spin under way still pays.
  GetGameObject().SetActive(false);
}

void PanelRoulette::OnEnable() {
  Follow();
  ArrangeButtons();
}

void PanelRoulette::Update() {
  Follow();
  ArrangeButtons();
}

void PanelRoulette::ArrangeButtons() {
  if (!_Roulette || !_Roulette->Button_Core || !_Roulette->Button_AD) return;
  RectTransform* core = _Roulette->Button_Core->GetGameObject().GetRectTransform();
  if (!core) return;
  const bool both = _Roulette->Button_AD->GetGameObject().ActiveSelf();
  core->SetAnchoredPosition({both ? -kButtonSpread : 0.0f, core->AnchoredPosition().y});
}

void PanelRoulette::Follow() {
  if (img_Wheel && _Roulette) img_Wheel->SetRotation(_Roulette->GetGameObject().GetTransform().Rotation());
  // A peg's knock can carry the flapper past its stop within a physics step, until the next
  // step puts it back; the picture stays at the stop.
  if (img_Flapper && flapper)
    img_Flapper->SetRotation(std::clamp(flapper->LocalRotation(), -flapperLimit, flapperLimit));
}
