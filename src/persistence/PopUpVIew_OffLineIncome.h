#pragma once

#include "platform/runtime/Component.h"

class ADControl;
class GameManager;
class NoticeView;
class Text;

// The pop-up that offers the money the friends earned while the game was closed: taken as it
// is, or doubled for watching a video to its end.
class PopUpVIew_OffLineIncome : public Component {
public:
  // The reward index this pop-up asks videos with.
  static constexpr int kRewardIndex = 3;

  // --- authored ---
  GameManager* _GameManager = nullptr;
  ADControl* _AdControl = nullptr;
  NoticeView* _NoticeView = nullptr;
  Text* _Text_Title = nullptr;
  Text* _Text_Description = nullptr;
  Text* _Text_No = nullptr;
  Text* _Text_Yes = nullptr;

  // Works out the amount for `rate` counted seconds at the friends' income of now, fills the
  // labels and shows the pop-up.
  void InitOffLineIncome(double rate);
  void ShowPopUpView();
  void ClosePupUpView();
  // Take it as it is.
  void OnClicked_NoButton();
  // Watch a video for twice the amount; without a network the notice says so and the pop-up stays.
  void OnClicked_YesButton();
  // The video's end: watched to the end pays twice, anything else the plain amount.
  void AdIsFinish(bool isSuccess);

  double Money() const { return _money; }

private:
  double _money = 0.0;
};
