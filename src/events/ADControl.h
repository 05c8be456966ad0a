#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/services/RewardedAds.h"

class GameManager;
class NoticeView;
class NoticeView_Reward;
class PopUpView_LuckyCat;
class PopUpVIew_OffLineIncome;

// The one go-between of the features that offer a rewarded video and the ad service: a feature
// asks with its reward index, the index is kept while the video plays, and the result goes back
// to that feature. One request at a time.
//   1 free coins   2 lucky cat   3 offline income   4 gem event   5 roulette
class ADControl : public Component {
public:
  // The placement every video is shown from.
  static constexpr const char* kPlacement = "rewardedVideo";

  static ADControl* Instance(Room& room);

  // --- authored ---
  GameManager* _GameManager = nullptr;
  NoticeView_Reward* _NoticeView_Reward = nullptr;  // kept with the others; nothing here uses it
  PopUpView_LuckyCat* _LuckCat = nullptr;           // null until the lucky cat is in the room
  PopUpVIew_OffLineIncome* _OffLineIncome = nullptr;
  NoticeView* _NoticeView = nullptr;
  std::string _Str_Version;
  std::string _Str_Store;

  // Sets the ad service up and makes the install identifier on the first start.
  void Start() override;
  // Plays out the video in progress.
  void Update() override;
  ~ADControl() override;

  // Asks for a video on behalf of the feature with reward index `RewardIndex`.
  void ShowAd(int RewardIndex);
  void HandleShowResult(ShowResult result);
  // Pays the reward of the pending index.
  void RewardForFinishAd();

  int PendingIndex() const { return _Int_RewardIndex; }

private:
  RewardedAds* Ads() const;
  std::string NewInstallId() const;

  int _Int_RewardIndex = -1;
  bool waiting_ = false;  // a video of ours is playing and its callback points at us
};
