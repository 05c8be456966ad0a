#pragma once

class GameManager;
class GameObject;
class UiBuilder;

// Builds the stats panel: a strip of the five stats under the fever gauge, and the notes on
// what each does, which a tap on the strip opens over the ticket.
class StatusViewBuilder {
public:
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm);
};
