#pragma once

class Cell_Item;
class GameManager;
class GameObject;
class PopUpView_BuyItem;
class Tap;
class UiBuilder;

// The item store's pieces: its pooled rows and the purchase pop-up they open.
class ItemStoreBuilder {
public:
  // The pop-up on its own canvas, above the upgrade panel and below the dialogs; hidden.
  static PopUpView_BuyItem& BuildPopUp(UiBuilder& ui, GameManager& gm);
  // Pooled row `slot` of the item list, placed as the list places its cells.
  static Cell_Item& BuildCell(UiBuilder& ui, GameObject& content, int slot, Tap& tap, GameManager& gm, PopUpView_BuyItem& popUp);
};
