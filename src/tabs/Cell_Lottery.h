#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/LotteryInfo.h"
#include "tabs/Cell.h"
#include "tabs/NumberLabel.h"

class Button;
class GameManager;
class GameObject;
class Image;
class Tap;
class Text;

// One row of the lottery tab: a ticket type with its name, level, first prize, the gain of the
// next level and its price. A ticket not owned yet stays covered until the item it needs is
// owned and the ticket before it is at its top level. Buying or levelling a ticket makes it the
// one the player scratches from then on.
class Cell_Lottery : public Cell {
public:
  // --- authored ---
  Tap* _Tap = nullptr;
  Text* _Text_Level = nullptr;
  Text* _Text_Name = nullptr;
  Text* _Text_Cost = nullptr;
  Text* _Text_1stPrize = nullptr;
  Text* _Text_MPSInc = nullptr;
  Button* _Btn_Upgrade = nullptr;
  Image* _Image_Frame = nullptr;
  Image* _Image_Icon = nullptr;
  GameObject* _Gmobj_Cover = nullptr;
  GameManager* _GamaManager = nullptr;
  std::vector<std::string> _Arr_FrameSprite;  // by LotteryInfo::_Int_LotteryType

  // --- the row shown ---
  LotteryInfo* _info = nullptr;
  int _Int_Level = 0;
  int _Int_MaxLevel = 0;
  int _Int_LotteryIndex = 0;
  double _Double_Cost = 0.0;  // price of the next level; 0 at the top
  bool _IsActive = false;     // unlocked: the cover is off

  void InitWithIndex(int index) override;
  // Fills the row for the entry in `_Int_Index`.
  void Init();
  // Unlocked: the button refreshed and the cover off; locked: the cover on.
  void SetEnable(bool value);
  // Interactive exactly when the ticket is unlocked and its next level can be bought now.
  void InitButton();
  // False at the top level; otherwise whether the wallet covers the price.
  bool GetIsCanUpgrade() override;
  // Number of ticket records.
  int GetTotalCellNum() override;
  bool GetIsActive() const { return _IsActive; }
  // The upgrade button: pays, raises the level and plays the ticket.
  void OnClickedUpgrade();

  // Whether ticket `index` of `records` is open to the player: owned already, or the item it
  // needs owned (-1 names none) and the ticket before it at its top level. `levelOf(i)` is the
  // stored level of ticket i and `owns(item)` whether an item is owned, so the rule can be asked
  // of the store, of another player's view of it, or of a simulated player.
  template <class LevelOf, class Owns>
  static bool GetIsUnlocked(std::span<const LotteryInfo> records, int index, LevelOf&& levelOf, Owns&& owns) {
    if (index < 0 || static_cast<size_t>(index) >= records.size()) return false;
    if (levelOf(index) > 0) return true;
    const int need = records[static_cast<size_t>(index)]._Int_RequireItemIndex;
    if (need < 0 || !owns(need)) return false;
    return index == 0 || levelOf(index - 1) == records[static_cast<size_t>(index) - 1]._Int_MAXLevel;
  }
  // The same rule asked of the game manager's store.
  static bool GetIsUnlocked(const GameManager& gm, int index);

private:
  // The ticket whose name the label holds; names change only with the language, which rebuilds
  // the room, so a refill of the same entry skips the lookup.
  int _Int_NamedIndex = -1;
  // The money texts, composed again only when their amounts change.
  NumberLabel _Label_1stPrize;
  NumberLabel _Label_MPSInc;
  NumberLabel _Label_Cost;
};
