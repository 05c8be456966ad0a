/*
 * Works out three goals from the stored progress and shows each as one of two badge sprites.
 * Init_MoonSection asks the three checks afresh on each call and keeps no result, so the badges
 * change only when it runs again.
 */
#include "tabs/ItemSection.h"

#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "platform/ui/Image.h"
#include "tabs/FriendInfo.h"

namespace {

// A missing badge or a sprite list too short for the state leaves the picture as it was.
void Show(Image* badge, const std::vector<std::string>& sprites, bool met) {
  const size_t i = met ? 1 : 0;
  if (badge && i < sprites.size()) badge->SetSprite(sprites[i]);
}
}  // namespace

void ItemSection::ApplyTuning(const ItemSectionTuning& tuning) {
  _Int_TargeIndex = tuning._Int_TargeIndex;
  _Float_SectionHight = tuning._Float_SectionHight;
}

bool ItemSection::IsLotteryGoalMet() const {
  // Index 27 needs at least 28 records; with fewer, the goal counts as not met instead of reading
  // past the end.
  if (!_GameManager || static_cast<int>(_GameManager->_Arr_LotteryInfo.size()) <= kGoalTicket) return false;
  return _GameManager->LoadLotteryLevel(kGoalTicket) >= _GameManager->_Arr_LotteryInfo[kGoalTicket]._Int_MAXLevel;
}

bool ItemSection::IsItemGoalMet() const {
  if (!_GameManager) return false;
  // From the last item down: the first one missing settles it.
  for (int i = kLastGoalItem; i >= 0; --i)
    if (!_GameManager->LoadItem(i)) return false;
  return true;
}

bool ItemSection::IsFriendGoalMet() const {
  if (!_GameManager || static_cast<int>(_GameManager->_Arr_FriendInfo.size()) <= kLastGoalFriend) return false;
  // Friends 12 to 15 must each reach their own top level; one below it fails the goal.
  for (int i = kFirstGoalFriend; i <= kLastGoalFriend; ++i)
    if (_GameManager->LoadFriendLevel(i) < _GameManager->_Arr_FriendInfo[static_cast<size_t>(i)]._Int_MaxLevel) return false;
  return true;
}

void ItemSection::Init_MoonSection() {
  Show(_Image_LotteryMax, _Arr_LotterySprite, IsLotteryGoalMet());
  Show(_Image_ItemMax, _Arr_ItemSprite, IsItemGoalMet());
  Show(_Image_FriendMax, _Arr_FriendSprite, IsFriendGoalMet());
}
