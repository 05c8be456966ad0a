#pragma once

class AnimatorController;
class AudioClip;
class Room;

// The shared animation controllers and sound clips a builder hands to its objects. A room
// built without them (as some tests do) gets null, which the animator and the source accept.
class RoomAssets {
public:
  static const AnimatorController* Controller(Room& room, const char* name);
  static const AudioClip* Clip(Room& room, const char* name);
};
