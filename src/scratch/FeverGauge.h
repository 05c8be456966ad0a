#pragma once

#include <vector>

#include "core/FeverGaugeTuning.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class GameManager;
class Image;
class RectTransform;

// The fever gauge: fast tapping fills the bar, the bar drains on its own (faster the longer
// nobody taps), and while it stands at or above the threshold the game is in fever. The gauge
// owns the fever state and hands it to the game manager, which tells the rest of the game.
class FeverGauge : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  RectTransform* _Rtr_Bar = nullptr;  // its width shows the gauge; its width at creation is the full bar
  Image* _Image_Bar = nullptr;        // its colour shows normal or fever
  int _Int_IncUnit = 0;               // points per counted tap, before the Will stat
  int _Int_MaxGauge = 1;              // ceiling of the gauge; positive
  int _Int_Threshold = 1;             // fever is on while the gauge is at or above this
  int _Int_DecUnit = 0;               // points drained per drain tick
  int _Int_DecBoostThreshold = 0;     // drain ticks after a counted tap before the drain speeds up
  std::vector<Color> _Arr_BarColor;   // 0 normal; 1 and 2 the two fever flash colours

  // Takes the room's gauge values, checked when the room's tuning was read (the ceiling
  // positive, the threshold within 1..ceiling, the units not negative, three colours at least).
  void ApplyTuning(const FeverGaugeTuning& tuning);

  // Sizes and colours the bar for the current value (which it keeps), clears the gauge's own
  // fever flag without telling the game manager, and restarts the drain; stops the flashing.
  void InitGauge();
  // One counted tap: adds the tap unit plus the Will stat (cut to the ceiling) and restarts the
  // count of slow drain ticks. Fever waits for the next drain tick.
  void IncreseGauge();
  // Drains `value` points, never below 0.
  void DecreseGauge(int value);
  int GetCount() const { return _Int_CurrentGauge; }
  bool GetIsFever() const { return _IsFever; }
  bool GetIsOverThreshold() const { return _Int_CurrentGauge >= _Int_Threshold; }
  // Only the drain routine switches fever.
  void StartFever();
  void EndFever();

  // The gauge after one counted tap: `gauge` + `incUnit` + `will`, kept within 0..maxGauge.
  static int TappedGauge(int gauge, int incUnit, int will, int maxGauge);
  // Seconds the drain waits after a tick with drain factor `factor`, in 32-bit floats:
  // 0.1 / factor. Below kMinDrainWait the drain waits a single frame instead.
  static float DrainWait(int factor);
  static constexpr float kMinDrainWait = 0.01f;
  static constexpr double kFlashInterval = 0.05;

  // Full bar width taken when the gauge was created, and the width of one gauge point.
  float MaxWidth() const { return _Float_MaxWidth; }
  float WidthPerGauge() const { return _Float_WidthPerGauge; }

  void Awake() override;

private:
  // The drain, for the gauge's whole life.
  Routine Run();
  // Flashes the bar between the two fever colours while fever lasts.
  Routine FeverEffect();
  void ShowWidth();
  void ShowColor(size_t index);

  float _Float_MaxWidth = 0.0f;
  float _Float_WidthPerGauge = 0.0f;
  int _Int_CurrentGauge = 0;
  int _Int_DecCount = 0;  // drain ticks left before the speed-up; negative while nobody taps
  bool _IsFever = false;
};
