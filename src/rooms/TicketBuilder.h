#pragma once

class GameManager;
class GameObject;
class GameRecords;
class Lottery;
class UiBuilder;

// Builds the live ticket on the canvas: its frame, headline, prize list, the symbol slots, the
// golden glow of double income, and the whole card as the scratch button.
class TicketBuilder {
public:
  static Lottery& Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const GameRecords& records);
  // Puts the scratch button back on top of whatever was laid on the ticket since, so every
  // tap on the card scratches.
  static void RaiseScratchButton(Lottery& lottery);
};
