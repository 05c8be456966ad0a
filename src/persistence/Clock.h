#pragma once

#include "platform/runtime/Component.h"

#include "core/ClockTuning.h"

class Button;

// The game clock: seconds since 1 January 2018 00:00 UTC by the device's clock. The offline
// income and the ad timers that also belong here come with their feature; the clock reading,
// the last-seen time, the ad-time reset and the offline limit are what the start-up, the data
// reset and the quit confirmation need now.
class Clock : public Component {
public:
  // 2018-01-01T00:00:00Z in seconds since the Unix epoch.
  static constexpr double kEpochUnixSeconds = 1514764800.0;
  // The local notification that reminds the player of the friends' income waiting while away.
  static constexpr int kReminderNotification = 7;

  // --- authored ---
  Button* _Btn_OfflineIncome = nullptr;
  // Cap on the seconds away that count for offline income, and the delay of the reminder sent
  // when the player leaves, so always a whole number of seconds.
  double _Double_OffLineTime_MAX = 28800.0;

  // Takes the room's clock values, checked when the room's tuning was read.
  void ApplyTuning(const ClockTuning& tuning);

  // Current total seconds (double).
  double GetTotalSecond() const;
  // The same, for code that has the application context but no clock object at hand.
  static double TotalSecondOf(AppContext& ctx);
  // "KEY_AD" = "0"; flush at once.
  void ResetAdTime();
  // "_KEY_8" = now; flush at once.
  void SaveLastTime();
  // The offline limit as whole seconds, the reminder's delay (the fraction, if any, dropped).
  int GetOffLineTimeMaxSeconds() const;
  // Decides whether offline income is waiting (arrives with the offline income).
  void InitWithServerTime() {}
};
