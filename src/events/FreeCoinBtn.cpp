/*
 * Polls the free-coin cool-down in an endless routine and writes the animator flag only on a
 * change, with _AdIsOn remembering the last state written.
 */
#include "events/FreeCoinBtn.h"

#include "persistence/Clock.h"
#include "platform/anim/Animator.h"

void FreeCoinBtn::Start() { StartRoutine("CheckAd", CheckAd()); }

Routine FreeCoinBtn::CheckAd() {
  for (;;) {
    const double r = _Clock->GetAdRemainTime();
    if (r <= 0.0 && !_AdIsOn) {
      _AdIsOn = true;
      _Animator->SetBool("isEnabledAds", true);
    } else if (r > 0.0 && _AdIsOn) {
      _AdIsOn = false;
      _Animator->SetBool("isEnabledAds", false);
    }
    co_await Seconds(kCheckEvery);
  }
}
