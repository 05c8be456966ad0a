#pragma once

class GameManager;
class GameObject;
class UiBuilder;

// Builds the bar along the top of the screen: the wallet's money and gem labels with their
// icons, the free-coin button and the settings button. Returns the bar, which the income
// meter shares.
class TopBarBuilder {
public:
  static GameObject& Build(UiBuilder& ui, GameObject& canvas, GameManager& gm);
};
