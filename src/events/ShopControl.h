#pragma once

#include <vector>

#include "core/ShopControlTuning.h"
#include "platform/runtime/Component.h"

class GameManager;
class GameObject;
class NoticeView;
class NoticeView_YorN;
class Text;

// The gem shop: six entries bought with gems.
//   0, 1, 2  a gold bag: its multiplier times the total money per second
//   3        auto scratch, doubled
//   4        double income, doubled
//   5        both
// Game time stands still while the shop is open. A purchase is confirmed in the yes/no dialog
// (index 0); YES pays (or shows notice 1 when the gems fall short) and closes the shop either
// way, NO keeps it open.
class ShopControl : public Component {
public:
  static ShopControl* Instance(Room& room);

  // --- authored ---
  GameManager* _GameManager = nullptr;
  GameObject* panel_Shop = nullptr;
  NoticeView_YorN* _NoticeView_YorN = nullptr;
  NoticeView* _NoticeView = nullptr;
  std::vector<Text*> _Arr_Text_MPS;   // one per gold bag
  std::vector<Text*> _Arr_Text_Cost;  // one per entry
  std::vector<double> _Arr_MPSRate;
  std::vector<int> _Arr_Cost;

  // Takes the room's values, checked when the room's tuning was read.
  void ApplyTuning(const ShopControlTuning& tuning);

  void OpenShop();
  void CloseShop();
  // Entry `index` waits for the player's YES.
  void OnClickItem(int index);
  // YES of the yes/no dialog's index 0.
  void OnClickYesBtn();
  // NO of the yes/no dialog's index 0: nothing is selected any more; the shop stays open.
  void OnClickNoBtn();
  void OnClickedTapBtn();

  // A room that goes while the shop is open must not leave the next one standing still.
  ~ShopControl() override;

  int GetSelectedIndex() const { return _Int_SelectedIndex; }

private:
  void Pay(int index);
  void PlayOKSound();

  int _Int_SelectedIndex = -1;
  bool stopped_ = false;  // this shop set the time scale to 0
};
