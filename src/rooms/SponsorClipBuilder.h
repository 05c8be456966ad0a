#pragma once

class GameObject;
class UiBuilder;

// Builds the card the desktop's sponsor clip plays on, on a canvas of its own: a video covers
// the whole game, dialogs included.
class SponsorClipBuilder {
public:
  static void Build(UiBuilder& ui, GameObject& canvas);
};
