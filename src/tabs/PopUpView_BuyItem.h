#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Vec2.h"
#include "platform/runtime/Component.h"

class Button;
class GameManager;
class GameObject;
class Image;
class ItemInfo;
class Text;

// The purchase pop-up of the item store: the item's icon, what it brings (its stat gains, or a
// note that it changes the player's class), and two ways to pay, money or gems. It only records
// the player's answer; the row that opened it waits for the answer and does the buying.
class PopUpView_BuyItem : public Component {
public:
  // The answer while the pop-up is open, and the three ways it closes.
  static constexpr int kAnswerOpen = -1;
  static constexpr int kAnswerMoney = 0;
  static constexpr int kAnswerGem = 1;
  static constexpr int kAnswerClosed = 2;
  // Stat order of the icons, colours and the listed rows.
  enum Stat { kInt = 0, kLuk, kMood, kPop, kWill, kStatCount };

  // --- authored ---
  GameManager* _GameManager = nullptr;
  Text* _Text_Title = nullptr;
  Text* _Text_CostMoney = nullptr;
  Text* _Text_CostCrystal = nullptr;
  Text* _Text_Discription = nullptr;  // the class-change note
  Image* _Image_ItemIcon = nullptr;
  Button* _Btn_BuyMoney = nullptr;
  Button* _Btn_BuyGem = nullptr;
  std::vector<std::string> _Arr_StatsSprite;  // by Stat
  std::vector<Color> _Arr_StatsColor;         // by Stat
  std::vector<GameObject*> _Arr_StatsPanel;   // the stat rows, filled from the top
  std::vector<Image*> _Arr_StatsImage;
  std::vector<Text*> _Arr_StatsText;
  float _Float_TextAnimDuration = 0.5f;

  // Fills the pop-up for `info` and opens the answer.
  void InitWithItem(const ItemInfo& info);
  void ShowPopUpView();
  void ClosePupUpView();
  void OnClicked_BuyWithMoney();
  void OnClicked_BuyWithCrystal();
  void OnClicked_CloseButton();
  int GetAnswerIndex() const { return _Int_AnswerIndex; }
  const ItemInfo* GetInfo() const { return _Info; }

private:
  const ItemInfo* _Info = nullptr;
  int _Int_AnswerIndex = kAnswerClosed;
};
