#pragma once

#include "platform/runtime/Component.h"

class Image;
class Roulette;
class SoundControl;
class Transform;

// The prize wheel's panel. The wheel and its flapper turn in the physics world; the panel shows
// them by turning their pictures as the bodies turn.
class PanelRoulette : public Component {
public:
  // How far either button sits from the middle while both show.
  static constexpr float kButtonSpread = 150.0f;

  // --- authored ---
  Roulette* _Roulette = nullptr;
  SoundControl* _SoundControl = nullptr;
  Image* img_Wheel = nullptr;
  Image* img_Flapper = nullptr;
  Transform* flapper = nullptr;  // the flapper's body, whose local turn the picture copies
  float flapperLimit = 60.0f;    // degrees either way, the flapper's stop

  void ShowRoulette();
  void CloseRoulette();

  void OnEnable() override;
  void Update() override;

private:
  void Follow();
  void ArrangeButtons();
};
