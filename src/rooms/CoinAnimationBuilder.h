#pragma once

class CoinAnimation;
class GameManager;
class GameObject;
class RoomTuning;
class UiBuilder;

// Builds the coin and gem bursts on a canvas of their own, above the ticket, the top bar and
// the upgrade panel and below the dialogs, flying into the two bag icons of the top bar `bar`.
class CoinAnimationBuilder {
public:
  static constexpr int kCanvasOrder = 15;
  static CoinAnimation& Build(UiBuilder& ui, GameObject& bar, GameManager& gm, const RoomTuning& tuning);
};
