#pragma once

class GameManager;
class GameObject;
class UiBuilder;

// Builds the four friend actors of a room at their places beside the ticket, where they stay
// in sight while the upgrade panel is up, each with its walk, its payout animation, its fever
// marker and its floating payout label on `canvas`; and hands them to the game manager.
class FriendsBuilder {
public:
  // Frames of the payout label's rise and fall, and the moment in the payout animation that
  // shows it: together the time from the end of a friend's work to its payment.
  static constexpr int kIncomeTextFrame = 40;
  static constexpr double kPayoutSeconds = 0.1 + kIncomeTextFrame / 60.0;

  static void Build(UiBuilder& ui, GameObject& canvas, GameManager& gm);
};
