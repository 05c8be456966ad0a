#pragma once

#include <string>
#include <vector>

#include "core/ItemSectionTuning.h"
#include "platform/runtime/Component.h"

class GameManager;
class Image;
class RectTransform;

// The block in the item list that shows the three goals which open the room key (item 46):
// ticket 27 at its top level, every item up to 45 owned, and the last class of every friend
// at its top level. Each badge shows sprite 1 once its goal is met, sprite 0 before.
class ItemSection : public Component {
public:
  // --- authored ---
  RectTransform* _Rtr = nullptr;
  int _Int_TargeIndex = 0;           // the entry the section sits just before
  float _Float_SectionHight = 0.0f;  // the height it takes in the list
  GameManager* _GameManager = nullptr;
  Image* _Image_LotteryMax = nullptr;
  Image* _Image_FriendMax = nullptr;
  Image* _Image_ItemMax = nullptr;
  std::vector<std::string> _Arr_LotterySprite;  // [goal open, goal met]
  std::vector<std::string> _Arr_FriendSprite;
  std::vector<std::string> _Arr_ItemSprite;

  // The section's place and height from the room's goal block values.
  void ApplyTuning(const ItemSectionTuning& tuning);

  // Shows each badge's sprite for whether its goal is met.
  void Init_MoonSection();

  // The goals, as the badges read them.
  bool IsLotteryGoalMet() const;
  bool IsItemGoalMet() const;
  bool IsFriendGoalMet() const;

  static constexpr int kGoalTicket = 27;
  static constexpr int kLastGoalItem = 45;
  static constexpr int kFirstGoalFriend = 12;
  static constexpr int kLastGoalFriend = 15;
};
