#pragma once

class GameManager;
class GameObject;
class UiBuilder;

// Builds the four friend actors of a room at their places beside the ticket, where they stay
// in sight while the upgrade panel is up, each with its walk, its payout animation, its fever
// marker and its floating payout label on `canvas`; and hands them to the game manager.
class FriendsBuilder {
public:
  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm);
};
