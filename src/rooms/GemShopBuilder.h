#pragma once

class GameManager;
class GameObject;
class LanguageControl;
class RoomTuning;
class ShopControl;
class UiBuilder;

// Builds the gem shop: its button on the main screen and its panel under the confirmation and
// the notices it asks for. Needs the dialogs in the room first.
class GemShopBuilder {
public:
  static ShopControl& Build(UiBuilder& ui, GameObject& canvas, GameObject& dialogs, GameManager& gm,
                            LanguageControl& language, const RoomTuning& tuning);
};
