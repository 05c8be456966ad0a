#pragma once

#include <string>
#include <vector>

#include "tabs/Cell.h"
#include "tabs/FriendInfo.h"
#include "tabs/NumberLabel.h"

class Button;
class GameManager;
class GetFriendView;
class Image;
class Tap;
class Text;

// One row of the friend tab: one friend type, shown in its highest owned class, with its name,
// level, income per cycle, a star for each higher class owned, and the one action the type
// offers now: Buy (nobody of the type yet), Upgrade (below the top level), Class Up (at the top
// level, with a next class) or a greyed Class Up with "MAX" once the last class is at its top.
// A type the player's class tier has not reached yet is a locked row.
class Cell_Friend : public Cell {
public:
  // What the row offers now, as InitButton decides it.
  enum class Action { Locked, Buy, Upgrade, ClassUp, Max };

  // --- authored ---
  GameManager* _GameManager = nullptr;
  GetFriendView* _GetFriendView = nullptr;  // the celebration of a new friend or class
  std::vector<const FriendInfo*> _Arr_FriendInfo;  // this row's type, element i = class i
  Tap* _Tap = nullptr;
  Text* _Text_Cost = nullptr;
  Button* _Btn_Buy = nullptr;
  Image* _Image_BtnBuy = nullptr;
  Button* _Btn_Upgrade = nullptr;
  Image* _Image_BtnUpgrade = nullptr;
  Button* _Btn_ClassUp = nullptr;
  Image* _Image_BtnClassUp = nullptr;
  Text* _Text_Name = nullptr;
  Text* _Text_Income = nullptr;
  Text* _Text_Level = nullptr;
  Text* _Text_IncMPS = nullptr;
  Image* _Imgae_BG = nullptr;
  Image* _image_Icon = nullptr;
  std::vector<Image*> _Arr_StarImage;  // star k: class k + 1 owned
  std::string _Sprite_StartOff;
  std::string _Sprite_StartON;
  std::string _Sprite_Back;
  std::string _Sprite_BackLocked;

  // --- the row shown ---
  int _Int_Class = 0;          // highest owned class of the type (0 when none)
  int _Int_Level = 0;          // stored level of that class's record
  double _Double_Cost = 0.0;   // price of the pending action (0 when none)
  const FriendInfo* _info = nullptr;

  // The row's type is fixed by the room; the entry only says the row is due a refill.
  void InitWithIndex(int index) override;
  // Fills the row.
  void Init();
  // Chooses the action button, its price and the texts that depend on the wallet.
  void InitButton();
  // Buy and Upgrade: pays, raises the level and refreshes the friends.
  void OnClicked_Upgrade();
  // Class Up: pays and owns the next class at level 1.
  void OnClicked_ClassUp();
  // Whether the pending action can be paid now (drives the tab's alert).
  bool GetIsCanUpgrade() override;
  // Always 4: one row per friend type.
  int GetTotalCellNum() override;
  // Full alpha for an interactive button's image, 0.3 for a greyed one; the colour is kept.
  static void SetImageAlpaValue(Image& image, bool isInteractable);

  Action GetAction() const { return _Action; }

  // The action a type's row offers, worked out from its records (`records[i]` = class i), the
  // stored level of each record, the player's class tier and the wallet, by the same rule the
  // row follows; `price` receives what it costs and `record` the record it buys or levels
  // (null when locked or at the end). `levelOf(index)` is the stored level of friend `index`, so
  // the rule can be asked of the store or of a simulated player.
  template <class LevelOf>
  static Action PendingAction(const std::vector<const FriendInfo*>& records, LevelOf&& levelOf, int spoonIndex,
                              double& price, const FriendInfo*& record);

  static constexpr int kTypeCount = 4;

private:
  // Stars on for the classes above the first that the player owns.
  void InitStars();

  Action _Action = Action::Locked;
  // The row's number texts, composed again only when their numbers change.
  NumberLabel _Label_Level;
  NumberLabel _Label_Income;
  NumberLabel _Label_Cost;
  NumberLabel _Label_Gain;      // "+ x/s": what the next level adds
  NumberLabel _Label_NextRate;  // "x/s": what the next class earns
};

template <class LevelOf>
Cell_Friend::Action Cell_Friend::PendingAction(const std::vector<const FriendInfo*>& records, LevelOf&& levelOf,
                                               int spoonIndex, double& price, const FriendInfo*& record) {
  price = 0.0;
  record = nullptr;
  if (records.empty() || !records[0]) return Action::Locked;
  if (spoonIndex < records[0]->_Int_RequirementSpoonIndex) {
    price = records[0]->GetCostWithLevel(0);
    return Action::Locked;
  }
  size_t cls = 0;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i] && levelOf(records[i]->_Int_Index) > 0) cls = i;
  const FriendInfo& r = *records[cls];
  const int level = levelOf(r._Int_Index);
  if (spoonIndex < r._Int_RequirementSpoonIndex) {
    price = r.GetCostWithLevel(level);
    return Action::Locked;
  }
  if (level == 0 && r._Int_Class == 0) {
    price = r.GetCostWithLevel(0);
    record = &r;
    return Action::Buy;
  }
  if (level < r._Int_MaxLevel) {
    price = r.GetCostWithLevel(level);
    record = &r;
    return Action::Upgrade;
  }
  if (cls + 1 < records.size() && records[cls + 1]) {
    price = records[cls + 1]->GetCostWithLevel(0);
    record = records[cls + 1];
    return Action::ClassUp;
  }
  return Action::Max;
}
