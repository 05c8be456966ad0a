#pragma once

#include <string>

// One item of the store: bought once and kept, it raises the five stats, may change the
// player's class (spoon index) and is shown by one of the placed objects of its room.
class ItemInfo {
public:
  // The room whose objects show this item: 0 for items 0 to 46, 1 for 47 to 57, 2 from 58 on.
  // The key of each room (46, 57) is the last item of the room before it.
  int GetRoomNum() const { return _Int_Index <= 46 ? 0 : (_Int_Index <= 57 ? 1 : 2); }

  int _Int_Index = 0;
  int _Int_ObjectIndex = 0;
  double _Double_Cost = 0.0;
  int _Int_CrystalCost = 0;
  int _Int_SpoonIndex = 0;
  int _Int_RequirementItem = -1;
  int _Int_RequirementLottery = -1;
  int _Int_RequireSpoonIndex = 0;
  int _Int_RequirePop = 0;
  int _Int_SpriteIndex = 0;
  int _Int_ObjectCount = 1;
  float _Float_IconScale = 1.0f;
  std::string _Sprite_Item;
  // Empty when the item's object has no secondary parts.
  std::string _Sprite_SubItem;
  int _Int_Luk = 0;
  int _Int_Int = 0;
  int _Int_Will = 0;
  int _Int_Mood = 0;
  int _Int_Pop = 0;
};
