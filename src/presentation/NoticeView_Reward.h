#pragma once

#include <string>

#include "presentation/NoticeView.h"

class Image;

// A notice dialog with an icon that tells what the player received, in fixed English wording
// ("GET REWARD!!"). Asked for by notice index it shows only notice 1, with the gem icon.
class NoticeView_Reward : public NoticeView {
public:
  // --- authored ---
  Image* _Image_Icon = nullptr;
  std::string _Sprite_IconSprite;  // kept with the dialog's look; nothing shows it
  std::string _Sprite_Gem = "UI/Icon_Gem";
  std::string _SPrite_Coin = "UI/Icon_Coin";

  // "GET REWARD!!" and the count followed by "GEM GET !!", with the gem icon.
  void ShowReward_Gem(int gem);
  // "GET REWARD!!" and the short money text followed by "GET !!", with the coin icon.
  void ShowResard_Coin(double coin);
  // Notice 1 with the gem icon; any other index shows nothing.
  void ShowNoticeViewWithIndex(int index) override;

  // The last notice index asked for; -1 after a reward.
  int GetIndex() const { return _Index; }
  int GetGem() const { return _Int_Gem; }
  double GetCoin() const { return _Double_Coin; }

private:
  void SetIcon(const std::string& sprite);

  int _Index = -1;
  int _Int_Gem = 0;
  double _Double_Coin = 0.0;
};
