#pragma once

#include "platform/runtime/Component.h"

class Animator;
class Clock;

// The main screen's free-coin button: it wiggles while a free-coin video is ready. Every five
// seconds from its first frame it looks at the cool-down and sets the animation's
// "isEnabledAds" when that has changed.
class FreeCoinBtn : public Component {
public:
  static constexpr double kCheckEvery = 5.0;

  // --- authored ---
  Clock* _Clock = nullptr;
  Animator* _Animator = nullptr;

  void Start() override;

  bool AdIsOn() const { return _AdIsOn; }

private:
  Routine CheckAd();

  bool _AdIsOn = false;
};
