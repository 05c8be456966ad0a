#pragma once

#include <string>
#include <vector>

#include "tabs/Cell.h"
#include "tabs/NumberLabel.h"

class Button;
class GameManager;
class Image;
class PartTimeInfo;
class RectTransform;
class Tap;
class Text;

// One row of the part-time tab: a job with its level, reward, upgrade price and a progress bar
// that fills while the job works. A finished job offers its reward; a running one can be
// finished at once for gems. Only the start time of each job is stored, so a job keeps working
// on the device clock while the game is closed.
class Cell_PartTime : public Cell {
public:
  // --- authored ---
  Tap* _Tap = nullptr;
  GameManager* _GameManger = nullptr;
  Button* _Btn_Reward = nullptr;
  Button* _Btn_Upgrade = nullptr;
  Button* _Btn_ImdComp = nullptr;
  RectTransform* _Rtr_ProgressBar = nullptr;
  Text* _Text_Level = nullptr;
  Text* _Text_RemainTime = nullptr;
  Text* _Text_Name = nullptr;
  Text* _Text_Reward = nullptr;
  Text* _Text_Cost = nullptr;
  Text* _Text_GemCost = nullptr;
  Text* _Text_DecTime = nullptr;
  Image* _Image_Frame = nullptr;
  Image* _Image_Icon = nullptr;
  Image* _Image_Cover = nullptr;
  std::vector<std::string> _Arr_FrameSprite;  // by the job's lowest class tier

  // --- the row shown ---
  const PartTimeInfo* _Info = nullptr;
  int _Int_Level = 0;
  int _Int_GemCost = 0;
  double _Double_StartTime = 0.0;
  double _Double_Cost = 0.0;
  float _Float_ProgressBarOrigin_x = 290.0f;  // the full bar's width
  bool _IsStarted = false;                    // working and not finished: the row refreshes itself
  int _Int_RefreshCount = 60;                 // frames to the next self-refresh

  static constexpr int kRefreshFrames = 60;

  void InitWithIndex(int index) override;
  // Fills the row from the stored level and start.
  void Init();
  // The bar, the remaining time and which buttons show, from the start and the clock.
  void InitProgress();
  // Shows `seconds` left as hours, minutes and seconds.
  void InitRemainTime(double seconds);
  void LevelUp();
  // What collecting pays now: sized by the ticket in play.
  double GetReward() const;
  double GetCost() const { return _Double_Cost; }
  int GetLevel() const { return _Int_Level; }
  // Whether the job before it is owned and the player's class tier is high enough.
  bool GetRequirement() const;
  bool GetIsCanUpgrade() override;
  int GetTotalCellNum() override;

  void OnClickedUpgrade();
  void OnClickedRewardButton();
  void OnClickedImdCompButton();
  void OnClickedStartButton();

  // Counts down to the next refresh while the job works.
  void Update() override;

  // Whether the row shows a finished job (its reward button is up).
  bool IsComplete() const { return _IsComplete; }

  // "hh H mm M ss S ": whole days are left out (25 hours show as 01).
  static std::string RemainTimeText(double seconds);
  // What one more level takes off the work: "- " + half a percent of the base time + s".
  static std::string DecTimeText(double baseWorkSec);

private:
  bool _IsComplete = false;
  // The row's number texts, composed again only when their numbers change.
  NumberLabel _Label_Level;
  NumberLabel _Label_Reward;
  NumberLabel _Label_Cost;
  NumberLabel _Label_GemCost;     // the full price of finishing at once
  NumberLabel _Label_GemCostNow;  // what finishing costs with the time left
  NumberLabel _Label_DecTime;
  NumberLabel _Label_RemainTime;
};
