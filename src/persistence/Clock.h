#pragma once

#include "platform/runtime/Component.h"

class Button;

// The game clock: seconds since 1 January 2018 00:00 UTC by the device's clock. The offline
// income and the ad timers that also belong here come with their feature; the clock reading
// and the ad-time reset are what the start-up and the data reset need now.
class Clock : public Component {
public:
  // 2018-01-01T00:00:00Z in seconds since the Unix epoch.
  static constexpr double kEpochUnixSeconds = 1514764800.0;

  Button* _Btn_OfflineIncome = nullptr;

  // Current total seconds (double).
  double GetTotalSecond() const;
  // The same, for code that has the application context but no clock object at hand.
  static double TotalSecondOf(AppContext& ctx);
  // "KEY_AD" = "0"; flush at once.
  void ResetAdTime();
  // Decides whether offline income is waiting (arrives with the offline income).
  void InitWithServerTime() {}
};
