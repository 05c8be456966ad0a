#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MPSMeterTuning.h"
#include "platform/runtime/Component.h"

class GameManager;
class Text;

// One credited amount and the game time it arrived.
struct MPSInfo {
  double _Double_Moeny = 0.0;
  float _Float_Time = 0.0f;  // game time in seconds since start; stands still in the background
  constexpr bool operator==(const MPSInfo&) const = default;
};

// The income meter of the top bar: how fast money comes in right now, and the current tax.
// Every credited amount is logged with its arrival time; each refresh sums the recent amounts,
// each divided by its age in seconds (ages under a second count as one), and drops entries
// older than their lifetime. It only shows; it never touches money.
class MPSMeter : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  Text* _Text_CurrentMPS = nullptr;
  Text* _Text_TAX = nullptr;
  float _Float_MaxLifeTime = 10.0f;  // seconds an entry counts
  float _Float_RefreshTime = 0.5f;   // seconds between two refreshes of the labels

  // Takes the room's meter times, checked (both above 0) when the room's tuning was read.
  void ApplyTuning(const MPSMeterTuning& tuning);

  // Empties the log, shows 0 and (re)starts the refresh.
  void Init();
  // Logs `money` at the current game time. Every credit of the wallet arrives here.
  void AddMPSInfo(double money);
  // The current figure, 0 or more; drops the expired entries.
  double GetAvgMps();
  void SetAvgMPSText(double AvgMPS);

  // "TAX : " followed by 33 less the Int stat and "%"; the meter's own base, not the payout's
  // authored rate.
  static std::string TaxText(int intStat);
  static constexpr int kTaxBase = 33;

  // The log, oldest first.
  const std::vector<MPSInfo>& GetMPSInfo() const { return _List_MPSInfo; }

  void Awake() override;

private:
  Routine Run();
  // Writes the tax text into `buffer` and returns it; no allocation.
  static std::string_view FormatTax(int intStat, char (&buffer)[32]);

  // Cleared, never shrunk: once it has grown to the room's busiest second, logging and
  // expiring reuse the same storage.
  std::vector<MPSInfo> _List_MPSInfo;
};
