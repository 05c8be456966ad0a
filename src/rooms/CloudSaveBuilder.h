#pragma once

class GameManager;
class GameObject;
class Room;
class UiBuilder;

// Builds the save snapshot, the cloud save and the game-services screens: the snapshot's two
// controllers and the services' link early, so they wake right after the game manager (every
// snapshot key is in the store before the rest of the room starts), and their panels last, on
// a canvas above everything else.
class CloudSaveBuilder {
public:
  static void Build(Room& room, GameManager& gm);
  // `canvas` is drawn above the dialogs: the loading panel must cover every control.
  static void BuildScreens(UiBuilder& ui, GameObject& canvas);
};
