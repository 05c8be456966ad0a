#include "rooms/RoomCatalog.h"

#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"

void RoomCatalog::RegisterAll(RoomLoader& rooms) {
  // The three rooms of the game; their contents arrive with the features that fill them.
  rooms.Register(0, "Room0", [](Room&) {});
  rooms.Register(1, "Room1", [](Room&) {});
  rooms.Register(2, "Room2", [](Room&) {});
}
