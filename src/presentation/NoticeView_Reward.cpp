/*
 * Adds an icon and reward announcements to the notice dialog. The two reward methods write fixed
 * English text straight to the labels, while an indexed notice takes its wording from the base
 * class.
 */
#include "presentation/NoticeView_Reward.h"

#include <string>

#include "core/Util.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"

namespace {
constexpr int kGemNotice = 1;
constexpr const char* kRewardTitle = "GET REWARD!!";
}  // namespace

void NoticeView_Reward::ShowReward_Gem(int gem) {
  // -1 marks a reward rather than a table notice; the coin amount is zeroed so only the gem amount
  // stands.
  _Index = -1;
  _Int_Gem = gem;
  _Double_Coin = 0.0;
  GetGameObject().SetActive(true);
  SetIcon(_Sprite_Gem);
  SetTitle(kRewardTitle);
  SetDescription(std::to_string(gem) + "GEM GET !!");
}

void NoticeView_Reward::ShowResard_Coin(double coin) {
  _Index = -1;
  _Int_Gem = 0;
  _Double_Coin = coin;
  GetGameObject().SetActive(true);
  SetIcon(_SPrite_Coin);
  SetTitle(kRewardTitle);
  SetDescription(Util::GetMoenyString(coin) + "GET !!");
}

void NoticeView_Reward::ShowNoticeViewWithIndex(int index) {
  _Index = index;
  // Only the gem notice has a picture to go with it.
  if (index != kGemNotice) return;
  SetIcon(_Sprite_Gem);
  NoticeView::ShowNoticeViewWithIndex(index);
}

void NoticeView_Reward::SetIcon(const std::string& sprite) {
  // Without an icon image the dialog still shows its text.
  if (!_Image_Icon) return;
  _Image_Icon->GetGameObject().SetActive(true);
  _Image_Icon->SetSprite(sprite);
}
