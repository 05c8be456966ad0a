#pragma once

class FlowTextView;
class GameObject;
class RoomTuning;
class UiBuilder;

// Builds the scrolling banner at the foot of the room, above the tab buttons.
class BannerBuilder {
public:
  static FlowTextView& Build(UiBuilder& ui, GameObject& canvas, const RoomTuning& tuning);
};
