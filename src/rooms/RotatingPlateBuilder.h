#pragma once

class GameManager;
class GameObject;
class UiBuilder;

// Builds the spin button that opens the roulette. The roulette panel itself is not in the
// room yet; until it is, the button only plays its sound.
class RotatingPlateBuilder {
public:
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm);
};
