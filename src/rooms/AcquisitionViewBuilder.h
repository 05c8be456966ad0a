#pragma once

class GameManager;
class UiBuilder;
struct AcquisitionViewTuning;

// The two celebrations that close an acquisition, on their own canvas above the upgrade panel
// and the purchase pop-up and below the dialogs; both hidden. The item rows and friend rows of
// the panel are bound to them, so the panel must be built first.
class AcquisitionViewBuilder {
public:
  static void Build(UiBuilder& ui, GameManager& gm, const AcquisitionViewTuning& tuning);
};
