/*
 * Chooses parts by the friends' levels, not the item's object count; a missing friend actor leaves
 * its part hidden.
 */
#include "tabs/Item_Table.h"

#include "core/GameManager.h"
#include "tabs/Friend.h"

void Item_Table::Init() {
  if (!_Info) return;
  const std::vector<Friend*>& friends = _GameManager->_Arr_Friends;
  for (size_t k = 0; k < _Arr_Renderer.size(); ++k) {
    const bool seated = k == 0 || (k < friends.size() && friends[k] && friends[k]->_Int_Level > 0);
    ShowPart(k, seated, true);
  }
}
