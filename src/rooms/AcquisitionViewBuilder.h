#pragma once

class GameManager;
class UiBuilder;
struct AcquisitionViewTuning;

// The two celebrations that close an acquisition, on their own canvas above the upgrade panel,
// the purchase pop-up and the dialogs with the quit and reset buttons (nothing may wipe or end
// the game under a flight), and below the language picker and the cloud screens; both hidden.
// The item rows and friend rows of the panel are bound to them, so the panel must be built
// first. A notice the celebration ends with shows once it has gone.
class AcquisitionViewBuilder {
public:
  static void Build(UiBuilder& ui, GameManager& gm, const AcquisitionViewTuning& tuning);
};
