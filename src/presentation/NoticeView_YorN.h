#pragma once

#include "platform/runtime/Component.h"

class GameManager;
class ShopControl;
class Text;

// The yes/no confirmation. What YES does depends on the yes/no index it was filled for:
//   0  confirm a gem-shop purchase
//   1  reset all progress
//   2  quit the game (the last-seen time is stored, the reminder set, then the game closes)
//   3  finish a part-time job at once for gems
// Any other index only closes. Callers fill it (InitWithIndex or InitForParttime) and then Show.
class NoticeView_YorN : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  ShopControl* _ShopControl = nullptr;  // every game room has one; a room without one only closes
  Text* _Text_Title = nullptr;
  Text* _Text_Desc = nullptr;

  // Remembers `index` and fills both labels ("NOTI_YN_T" / "NOTI_YN_D" + index).
  void InitWithIndex(int index);
  // Index 3, for finishing part-time job `index` at once for `cost` gems.
  void InitForParttime(int index, int cost);
  void Show();
  void Close();
  // The OK sound, the current index's action, then Close.
  void OnClicked_BtnYES();
  // The OK sound; a shop purchase is forgotten; then Close.
  void OnClicked_BtnNO();
  // Closes the application.
  void DelayQuit();

  int GetIndex() const { return _Int_Index; }
  int GetParttimeIndex() const { return _Int_ParttimeIndex; }
  int GetGemCost() const { return _Int_GemCost; }

  // The delay before the quit, and how often it is asked again.
  static constexpr double kQuitDelay = 0.5;
  static constexpr double kQuitRepeat = 1.0;

private:
  // The quit steps of index 2.
  void QuitGame();
  Routine DelayQuitRoutine();
  void PlayOKSound();

  int _Int_ParttimeIndex = 0;
  int _Int_GemCost = 0;
  int _Int_Index = -1;
};
