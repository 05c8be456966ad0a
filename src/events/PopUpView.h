#pragma once

#include <string>
#include <vector>

#include "core/PopUpViewTuning.h"
#include "platform/runtime/Component.h"

class ADControl;
class Button;
class Clock;
class GameManager;
class GameObject;
class Image;
class NoticeView;
class NoticeView_Reward;
class NoticeView_YorN;
class Text;

// The pop-up with two faces. The free-coin face pays money for a rewarded video (with a
// cool-down) and gems for rating the game in the store; the settings face holds the reminder,
// music and effects switches and the buttons for the store page, the ranking, the credits, the
// reset and the cloud save and load. The game manager's add-coin and settings buttons open it.
//
// The review: the click time goes under "KEY_REVIEW" and the store page opens; when the player
// comes back at least 10 seconds later the review pays 50 gems and the button says "Thanks" for
// good, sooner and the review is turned down (notice 5) and offered again.
class PopUpView : public Component {
public:
  // The gems a review pays, whatever the button shows.
  static constexpr int kReviewGems = 50;
  // Seconds the player must stay on the store page for the review to count.
  static constexpr double kReviewSeconds = 10.0;
  static constexpr double kCheckADTimeEvery = 0.5;

  static PopUpView* Instance(Room& room);

  // --- authored ---
  GameManager* _GameManager = nullptr;
  NoticeView_YorN* _NoticeView_YorN = nullptr;
  GameObject* _Cover = nullptr;  // takes every tap while the review reward is decided
  ADControl* _ADControl = nullptr;
  Clock* _Clock = nullptr;
  Image* _Image_Frame = nullptr;
  std::vector<std::string> _Arr_FrameSprite;  // the free-coin frame, then the settings frame
  Button* _Btn_FreeCoin = nullptr;
  Button* _Btn_WatchAD = nullptr;
  Text* _Text_ADReward = nullptr;
  Text* _Text_ADRemainTime = nullptr;
  Button* _Btn_Review = nullptr;
  Text* _Text_ReviewReward = nullptr;
  Button* _Btn_Noti = nullptr;
  Button* _Btn_BGM = nullptr;
  Button* _Btn_SFX = nullptr;
  Button* _Btn_MoreGames = nullptr;
  Button* _Btn_Rank = nullptr;
  Button* _Btn_Credit = nullptr;
  Button* _Btn_Reset = nullptr;
  Image* _Image_Noti_ON = nullptr;
  Image* _Image_BGM_ON = nullptr;
  Image* _Image_SFX_ON = nullptr;
  Button* _Btn_CloudSave = nullptr;
  Button* _Btn_CloudLoad = nullptr;
  GameObject* CreditView = nullptr;
  NoticeView* _NoticeView = nullptr;
  NoticeView_Reward* _NoticeViewReward = nullptr;
  std::string _Sprite_Gem;  // kept with the pop-up's look; nothing shows it
  int _Int_RewardReview = 50;
  double _Double_ADRewardRate = 300.0;
  double _Double_WaitForReward = 1.0;
  // Beside the fields above: the title on the ribbon, filled for the face shown, and the
  // objects that belong to one face without a field of their own (captions, the achievements).
  Text* _Text_Title = nullptr;
  std::vector<GameObject*> _Arr_FreeCoinExtra;
  std::vector<GameObject*> _Arr_SettingExtra;

  // Takes the room's values, checked when the room's tuning was read.
  void ApplyTuning(const PopUpViewTuning& tuning);

  void ShowFreeCoinPopUp();
  void ShowSettingView();
  // Stops the pop-up's routines and hides it.
  void CloseView();
  // The free-coin video's amount: the one shown, or worked out now when none was.
  double GetAdReward();

  void OnClicked_WatchAD();
  void OnClicked_FreeCoin();
  void OnClicked_Review();
  void OnClicked_Close();
  void OnClicked_Noti();
  void OnClicked_BGM();
  void OnClicked_SFX();
  void OnClicked_MoreGames();
  void OnClicked_Rank();
  void OnClicked_Credit();
  void OnClicked_Reset();
  void OnClicked_Save();
  void OnClicked_Load();
  // Not a field of the settings face, but its button sits there: the achievements screen.
  void OnClicked_Achievement();

  // Coming back from the store page decides the review.
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  // "4 : 5" for 4 minutes and 5.x seconds: whole minutes, " : ", whole seconds of the minute.
  static std::string RemainText(double seconds);

  bool IsReview() const { return _IsReview; }
  double ADReward() const { return _Double_ADReward; }

private:
  Routine CheckADTime();
  Routine WaitForReward();
  void ReturnedFromStore();
  void ShowADReady();
  void SetSettingButtonsShown(bool shown);
  void SetFreeCoinButtonsShown(bool shown);
  void SetTitle(const char* key);
  void PlayOKSound();
  void OpenSetting(const char* name);

  double _Double_ADReward = 0.0;
  bool _IsNotiON = true;
  bool _IsBGMON = true;
  bool _IsSFXON = true;
  bool _IsReview = false;
};
