#pragma once

class GameManager;
class GameObject;
class LanguageControl;
class PopUpView;
class RoomTuning;
class UiBuilder;

// Builds the free-coin and settings pop-up with its credits panel, under the confirmation and
// the notices it asks for, and makes the top bar's add-coin button wiggle while a free-coin
// video is ready. Needs the dialogs and the ad dispatcher in the room first.
class SettingsPopUpBuilder {
public:
  static PopUpView& Build(UiBuilder& ui, GameObject& dialogs, GameObject& topBar, GameManager& gm,
                          LanguageControl& language, const RoomTuning& tuning);
};
