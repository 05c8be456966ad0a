#pragma once

class GameManager;
class Lottery;
class RoomTuning;
class UiBuilder;

// Builds what a scratch looks like on the ticket: the scratch layer with the spoon and the
// crumbs, the stamp, the 1st-prize celebration and the pooled floating prize texts.
class ScratchPresentationBuilder {
public:
  static void Build(UiBuilder& ui, Lottery& lottery, GameManager& gm, const RoomTuning& tuning);
};
