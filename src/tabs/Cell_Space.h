#pragma once

#include "tabs/Cell.h"

class Button;
class GameManager;
class GameObject;
class Text;

// One row of the room list: a move to one room, open once the player owns the room's key item.
// The row of the room the player is in takes no taps; a locked row lies under its cover, which
// keeps taps off its button. The fourth row stands for a room still to come and only says so.
class Cell_Space : public Cell {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  Button* _Btn_Move = nullptr;
  GameObject* _Gobj_Lock = nullptr;
  GameObject* _Gobj_Cover = nullptr;
  int _Int_TargetScenNum = 0;       // the room this row leads to (kComingRoom: none yet)
  int _Int_RequireItemIndex = 0;    // the item that opens the room
  Text* _Text_Name = nullptr;       // the room's name ("SPACE_" + room) in the current language
  Text* _Text_About = nullptr;      // and its line ("SPACE_D" + room)

  // The room the fourth row stands for.
  static constexpr int kComingRoom = 3;
  // The notice the fourth row shows.
  static constexpr int kComingNotice = 7;

  // Fills the row; the index is not used, each row is bound to its room.
  void InitWithIndex(int index) override;
  void OnClicked_BtnMove();
  bool GetIsCanUpgrade() override { return true; }
  int GetTotalCellNum() override { return 4; }
};
