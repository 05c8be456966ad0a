#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Routine.h"
#include "tabs/Cell.h"

class Button;
class Component;
class GameManager;
class GameObject;
class GetItemView;
class Image;
class ItemInfo;
class PopUpView_BuyItem;
class Text;

// One row of the item store: an item's icon on the tile of the class it needs, its name, and
// either its price, "Owned", or the first need the player has not met yet (the row is covered
// then). Buy opens the purchase pop-up; the row waits for the answer and pays.
class Cell_Item : public Cell {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  GetItemView* _GetItemView = nullptr;  // the celebration that applies a purchase to the room
  Text* _Text_Name = nullptr;
  Button* _Btn_Buy = nullptr;
  Text* _Text_Cost = nullptr;
  Text* _Text_Requirement = nullptr;
  Image* _Image_BG = nullptr;
  Image* _Image_IconBack = nullptr;
  Image* _Image_Item = nullptr;
  GameObject* _Gobj_Cover = nullptr;
  PopUpView_BuyItem* _PopUpView = nullptr;
  std::vector<std::string> _Arr_BGSprite;        // buyable, owned, locked
  std::vector<std::string> _Arr_IconBackSprite;  // by the item's required class tier

  // --- the row shown ---
  const ItemInfo* _Info = nullptr;

  // Entry `index` shows item `index + 1`: the outfit the player starts in is never sold.
  void InitWithIndex(int index) override;
  // Name, row state and cover.
  void Init();
  // Owned, buyable or locked, with the price or the first unmet need.
  void InitButton();
  // Whether every need of the item is met (the room key has needs of its own).
  bool CheckRequirement();
  // Buy: opens the pop-up and waits for the answer.
  void OnClicked_BuyButton();
  // The two ways to pay; a refused payment changes nothing.
  void BuyItem();
  void BuyItem_Crystal();
  // False once the item's object stands in the room; otherwise whether the money covers it.
  bool GetIsCanUpgrade() override;
  // Every item but the first.
  int GetTotalCellNum() override;

  // Whether every need of `info` is met, the room key's goals included; it writes no label.
  static bool MeetsNeeds(const GameManager& gm, const ItemInfo& info);
  // The tab of the room key's first unmet goal ("TAB_0", "TAB_3", "TAB_2"), or null when all
  // are met.
  static const char* UnmetRoomKeyGoal(const GameManager& gm, const ItemInfo& key);

  // The room key: it needs the three goals of the item list's section instead.
  static constexpr int kRoomKeyItem = 46;
  // The item that grants class tier `spoon` (1 to 6), or -1.
  static int ItemGrantingSpoon(int spoon);

private:
  Routine WaitAnswer();
  // The room key's goals, in order; on the first unmet one the requirement label names it.
  bool CheckRoomKeyRequirement();
  // What follows a paid purchase.
  void AfterPurchase(bool toCloud);

  std::string _Str_RequirementText;  // the composed requirement label, reused between refills
};
