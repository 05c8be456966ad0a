/*
 * Looks up animation controllers and sound clips by name in the libraries registered with the
 * engine's context. The library is fetched anew on each call; without one the result is null.
 */
#include "rooms/RoomAssets.h"

#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"

const AnimatorController* RoomAssets::Controller(Room& room, const char* name) {
  const AnimatorLibrary* lib = room.GetEngine().Context().Service<AnimatorLibrary>();
  return lib ? lib->Find(name) : nullptr;
}

const AudioClip* RoomAssets::Clip(Room& room, const char* name) {
  const AudioLibrary* lib = room.GetEngine().Context().Service<AudioLibrary>();
  return lib ? lib->Find(name) : nullptr;
}
