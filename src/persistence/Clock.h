#pragma once

#include "platform/runtime/Component.h"

#include "core/ClockTuning.h"

class Button;
class GameManager;
class PopUpVIew_OffLineIncome;

// The game clock: seconds since 1 January 2018 00:00 UTC by the device's clock. It also keeps
// the free-coin video's cool-down and offers the friends' income for the time the player was
// away.
class Clock : public Component {
public:
  // 2018-01-01T00:00:00Z in seconds since the Unix epoch.
  static constexpr double kEpochUnixSeconds = 1514764800.0;
  // The local notification that reminds the player of the friends' income waiting while away.
  static constexpr int kReminderNotification = 7;

  static Clock* Instance(Room& room);

  // --- authored ---
  GameManager* _GameManager = nullptr;
  Button* _Btn_OfflineIncome = nullptr;
  PopUpVIew_OffLineIncome* _PopupView = nullptr;
  double _Double_ADCoolTime = 600.0;
  double _Double_OffLineIncomeRate = 0.5;
  double _Double_OffLineTime_MIN = 60.0;
  // Cap on the seconds away that count for offline income, and the delay of the reminder sent
  // when the player leaves, so always a whole number of seconds.
  double _Double_OffLineTime_MAX = 28800.0;

  // Takes the room's clock values, checked when the room's tuning was read.
  void ApplyTuning(const ClockTuning& tuning);

  // Takes back the reminder and what was shown, then looks for offline income.
  void Start() override;
  void OnApplicationFocus(bool focused) override;

  // Current total seconds (double).
  double GetTotalSecond() const;
  // The same, for code that has the application context but no clock object at hand.
  static double TotalSecondOf(AppContext& ctx);
  // Seconds left of the free-coin video's cool-down, 0 or more.
  double GetAdRemainTime() const;
  // "KEY_AD" = now; flush at once.
  void SaveAdTime();
  // "KEY_AD" = "0"; flush at once.
  void ResetAdTime();
  // "_KEY_8" = now; flush at once.
  void SaveLastTime();
  // The offline limit as whole seconds, the reminder's delay (the fraction, if any, dropped).
  int GetOffLineTimeMaxSeconds() const;
  // Decides whether offline income is waiting: shows the button with the seconds away, capped.
  // An offer already shown keeps the seconds it was made with.
  void InitWithServerTime();
  // The offline-income button: opens the pop-up with the counted seconds.
  void OnClick_BtnOfflineIncome();

  double OfflineTime() const { return _Double_OfflineTime; }

private:
  bool OfferShown() const;

  double _Double_OfflineTime = 0.0;
  bool isFocused = false;
};
