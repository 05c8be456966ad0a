#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"

class GameManager;
class RectTransform;
class TaskView;
struct TaskTuning;

// The one task shown at a time: what counts towards it, its goal and reward, and its storage.
// Before the player's first class change the four tutorial tasks (100 to 103) come first, one
// after another; after them a random task (kinds 0 to 3) follows each claim after a random
// pause, and acquiring the class items puts the special task (200) in place at once.
//
// Only the count, the index and the size step are stored; the goal and the reward are
// computed afresh from them on every start, so money goals follow the current income.
class TaskControl : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  TaskView* _TaskView = nullptr;
  RectTransform* _Rtr_CoinPos = nullptr;  // reward bursts start under it
  int _Int_MaxTaskNum = 4;
  int _Int_MinTime = 60;
  int _Int_MaxTime = 180;
  std::vector<int> _Arr_ChanceSet_2;
  std::vector<int> _Arr_ChanceSet_3;
  std::vector<int> _Arr_ChanceSet_7;

  // Loads the stored task and shows it, or waits for the first one.
  void Init();
  // The pause before the next task (the tutorial's next task comes at once), then shows it.
  Routine Wait();
  // Draws a random task kind other than the current one and its size step.
  void InitNewTask();
  // Goal and reward of the current index and number, from the task table.
  void InitData();
  // The first tutorial task not yet claimed.
  void InitTutorial();
  // Puts special task 200 + `index` of size `num` in place of whatever was shown.
  void InitSpecialTask(int index, int num);
  void LoadTaskData();
  // Count, index and number, flushed at once.
  void SaveTaskData();
  // The count alone, through the counted save.
  void SaveTaskCount();
  // The defaults of every task key but the claim date, flushed at once.
  void ResetTaskData();
  void CompleteTask();
  // Pays the reward of the current task (the panel's reward button) and starts the pause.
  void GetReward();
  // Shows the count and the goal on the panel.
  void SetCount();
  // Whether tutorial task 100 + `index` has been claimed.
  bool GetIsFinishTutorial(int index) const;
  // A size step drawn by per-mille weights; 0 without weights.
  int GetNumberWithChanceSet(std::span<const int> chanceSet);

  // --- counting hooks ---
  void Count_Scratch();
  void Count_Money(double money);
  void Count_Cat();
  void Count_Parttime();
  void Count_LotteryUpgrade();
  void Count_FriendBuy();
  void Count_ItemBuy();

  // The size step a draw `r` (0 to 999) picks: the first entry where the weights so far reach
  // it; 0 when they never do.
  static int NumberForDraw(std::span<const int> chanceSet, int r);
  struct Terms {
    double goal = 0.0;
    double rewardCoin = 0.0;
    int rewardGem = 0;
  };
  // The goal and reward of a random or special task `index` of size `number` at `totalMPS`
  // money a second. Tutorial tasks and unknown indices have none.
  static Terms TermsOf(int index, int number, double totalMPS);
  // The most gems one claim pays.
  static constexpr int kMaxRewardGem = 30;

  void ApplyTuning(const TaskTuning& t);

  void OnApplicationPause(bool paused) override;

  // Read by the state report of the scenario runner and by tests.
  int Index() const { return _Int_Index; }
  int Number() const { return _Int_Number; }
  double Count() const { return _Double_Count; }
  double GoalCount() const { return _Double_GoalCount; }
  double RewardCoin() const { return _Double_RewardCoin; }
  int RewardGem() const { return _Int_RewardGem; }
  double AppearTime() const { return _Int_AppearTime; }
  bool Waiting() const { return IsRoutineRunning("Wait"); }

private:
  // The panel's reward and title, then its count, as Init shows them.
  void Display();
  // Adds `amount` when the current task is one of `indices`.
  void Count(std::initializer_list<int> indices, double amount);
  // Local wall-clock now, in 100 ns ticks since 1970.
  int64_t LocalNow() const;

  int _Int_Index = -1;
  int _Int_Number = 0;
  double _Int_AppearTime = 0.0;
  double _Double_Count = 0.0;
  double _Double_GoalCount = 0.0;
  double _Double_RewardCoin = 0.0;
  int _Int_RewardGem = 0;
  int64_t _Date_LastTime = 0;  // local wall clock of the last claim, 100 ns ticks since 1970
};
