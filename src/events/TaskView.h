#pragma once

#include <string>
#include <string_view>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/runtime/Component.h"

class Animator;
class Button;
class GameManager;
class Image;
class TaskControl;
class Text;

// The task panel: the task's title, its progress ("count/goal") and its reward, with the
// reward button that pays it once the goal is reached. Its animator has the triggers "Show",
// "Exit", "Complete" and "Hide"; the show animation calls AfterShow when it ends.
class TaskView : public Component, public AnimationEventReceiver {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  TaskControl* _TaskControl = nullptr;
  Text* _Text_Title = nullptr;
  Text* _Text_Count = nullptr;
  Text* _Text_Reward = nullptr;
  Image* _Image_RewardIcon = nullptr;
  Button* _Btn_Reward = nullptr;
  std::string _Sprite_Gem;
  std::string _Sprite_Coin;
  Animator* _Animator = nullptr;

  // Brings in the panel for task `index` (the one shown goes out first).
  void ShowTaskViewWithIndex(int index);
  // The show animation has ended.
  void AfterShow();
  // The reward button: pays the task and sends the panel away. Only a completed task pays.
  void GetReward();
  // Marks the task complete, once per task; from then on the reward button takes taps.
  void Complete();
  // "count/goal"; money for the money task, plain numbers otherwise. Completes the task when
  // the goal is reached.
  void SetCount(double count, double goalCount);
  void SetReward(double reward, bool isGem);

  // "Reward : " then the gems and "Gem" ("Reward : 5Gem"), or the money in its short form.
  static std::string RewardText(double reward, bool isGem);
  // The progress text of task `index`.
  static std::string CountText(int index, double count, double goalCount);

  int Index() const { return _Int_Index; }
  bool IsShown() const { return _IsShown; }
  bool IsComplete() const { return _IsComplete; }

  bool OnAnimationEvent(std::string_view name, const AnimationEventArg& arg) override;

private:
  int _Int_Index = 0;
  bool _IsShown = false;
  bool _IsComplete = false;
  // The task shown was paid; its panel folds away, whatever animation it is in.
  bool _IsClaimed = false;
};
