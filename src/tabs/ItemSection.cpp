#include "tabs/ItemSection.h"

#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "core/RoomTuning.h"
#include "platform/ui/Image.h"
#include "tabs/FriendInfo.h"

namespace {
constexpr std::string_view kSection = "TapView";

void Show(Image* badge, const std::vector<std::string>& sprites, bool met) {
  const size_t i = met ? 1 : 0;
  if (badge && i < sprites.size()) badge->SetSprite(sprites[i]);
}
}  // namespace

void ItemSection::ApplyTuning(const RoomTuning& tuning) {
  const nlohmann::json& s = tuning.Field(kSection, "_MoonSection");
  auto number = [&](const char* field, bool whole) {
    const std::string name = std::string("_MoonSection.") + field;
    if (!s.is_object()) tuning.Fail(kSection, "_MoonSection", "expected an object of the section's values");
    const auto it = s.find(field);
    if (it == s.end()) tuning.Fail(kSection, name, "missing");
    if (whole ? !it->is_number_integer() : !it->is_number())
      tuning.Fail(kSection, name, whole ? "expected a whole number" : "expected a number");
    return it->get<double>();
  };
  _Int_TargeIndex = static_cast<int>(number("_Int_TargeIndex", true));
  _Float_SectionHight = static_cast<float>(number("_Float_SectionHight", false));
  if (_Int_TargeIndex < 0) tuning.Fail(kSection, "_MoonSection._Int_TargeIndex", "must not be negative");
  if (_Float_SectionHight < 0) tuning.Fail(kSection, "_MoonSection._Float_SectionHight", "must not be negative");
}

bool ItemSection::IsLotteryGoalMet() const {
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
  for (int i = kFirstGoalFriend; i <= kLastGoalFriend; ++i)
    if (_GameManager->LoadFriendLevel(i) < _GameManager->_Arr_FriendInfo[static_cast<size_t>(i)]._Int_MaxLevel) return false;
  return true;
}

void ItemSection::Init_MoonSection() {
  Show(_Image_LotteryMax, _Arr_LotterySprite, IsLotteryGoalMet());
  Show(_Image_ItemMax, _Arr_ItemSprite, IsItemGoalMet());
  Show(_Image_FriendMax, _Arr_FriendSprite, IsFriendGoalMet());
}
