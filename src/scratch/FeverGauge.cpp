#include "scratch/FeverGauge.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float kBaseDrainWait = 0.1f;
}  // namespace

void FeverGauge::ApplyTuning(const FeverGaugeTuning& tuning) {
  _Int_IncUnit = tuning._Int_IncUnit;
  _Int_MaxGauge = tuning._Int_MaxGauge;
  _Int_Threshold = tuning._Int_Threshold;
  _Int_DecUnit = tuning._Int_DecUnit;
  _Int_DecBoostThreshold = tuning._Int_DecBoostThreshold;
  _Arr_BarColor = tuning._Arr_BarColor;
}

void FeverGauge::Awake() {
  if (_Rtr_Bar) _Float_MaxWidth = _Rtr_Bar->Size().x;
}

// ---------------------------------------------------------------- the gauge

void FeverGauge::InitGauge() {
  // A ceiling of 0 is refused when the tuning is read; should one slip in anyway, the bar stays
  // empty rather than turning into an infinite or undefined width.
  _Float_WidthPerGauge = _Int_MaxGauge > 0 ? _Float_MaxWidth / static_cast<float>(_Int_MaxGauge) : 0.0f;
  ShowWidth();
  ShowColor(0);
  _IsFever = false;
  StopRoutine("Run");
  StopRoutine("FeverEffect");
  StartRoutine("Run", Run());
}

int FeverGauge::TappedGauge(int gauge, int incUnit, int will, int maxGauge) {
  // Summed wide so that no authored value can wrap the gauge around.
  const int64_t v = static_cast<int64_t>(gauge) + incUnit + will;
  return static_cast<int>(std::clamp<int64_t>(v, 0, std::max(maxGauge, 0)));
}

void FeverGauge::IncreseGauge() {
  const int will = _GameManager->GetWill();
  _Int_CurrentGauge = TappedGauge(_Int_CurrentGauge, _Int_IncUnit, will, _Int_MaxGauge);
  _Int_DecCount = _Int_DecBoostThreshold;
  ShowWidth();
}

void FeverGauge::DecreseGauge(int value) {
  const int64_t v = static_cast<int64_t>(_Int_CurrentGauge) - value;
  _Int_CurrentGauge = static_cast<int>(std::clamp<int64_t>(v, 0, std::max(_Int_MaxGauge, 0)));
  ShowWidth();
}

float FeverGauge::DrainWait(int factor) { return kBaseDrainWait / static_cast<float>(factor); }

Routine FeverGauge::Run() {
  int factor = 1;
  for (;;) {
    DecreseGauge(_Int_DecUnit);
    // Both counters only move one step per tick, so they would need over a year of untouched
    // frames to wrap; they stop at the end of their range instead, which changes nothing the
    // player sees (the drain is already once a frame long before).
    if (_Int_DecCount > INT_MIN) --_Int_DecCount;
    if (_Int_DecCount < 0) {
      if (factor < INT_MAX) ++factor;
    } else {
      factor = 1;
    }
    // Tested after the drain: a tap that only just reaches the threshold starts fever only
    // when the drain still leaves it there.
    if (_IsFever && _Int_CurrentGauge < _Int_Threshold)
      EndFever();
    else if (!_IsFever && _Int_CurrentGauge >= _Int_Threshold)
      StartFever();
    const float wait = DrainWait(factor);
    if (wait < kMinDrainWait)
      co_await NextFrame();
    else
      co_await Seconds(wait);
  }
}

// ---------------------------------------------------------------- fever

void FeverGauge::StartFever() {
  _IsFever = true;
  _GameManager->StartFever();
  // Only ever one flash: a fever that ends and starts again within a flash step must not leave
  // two routines fighting over the colour.
  StopRoutine("FeverEffect");
  StartRoutine("FeverEffect", FeverEffect());
}

void FeverGauge::EndFever() {
  _IsFever = false;
  _GameManager->EndFever();
  StopRoutine("FeverEffect");
  ShowColor(0);
}

Routine FeverGauge::FeverEffect() {
  // Only the parity of the flash index matters, so it toggles instead of counting for ever.
  int index = 0;
  while (_IsFever) {
    ShowColor(1 + static_cast<size_t>(index % 2));
    index = (index + 1) % 2;
    co_await Seconds(kFlashInterval);
  }
}

// ---------------------------------------------------------------- the bar

void FeverGauge::ShowWidth() {
  if (!_Rtr_Bar) return;
  const Vec2 size = _Rtr_Bar->Size();
  _Rtr_Bar->SetSize({_Float_WidthPerGauge * static_cast<float>(_Int_CurrentGauge), size.y});
}

void FeverGauge::ShowColor(size_t index) {
  // Fewer than three colours are refused with the tuning; a bar without them keeps its colour.
  if (_Image_Bar && index < _Arr_BarColor.size()) _Image_Bar->SetColor(_Arr_BarColor[index]);
}
