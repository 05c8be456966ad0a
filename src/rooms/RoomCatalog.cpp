#include "rooms/RoomCatalog.h"

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"
#include "rooms/GameData.h"
#include "rooms/GameRoomBuilder.h"

void RoomCatalog::RegisterAll(RoomLoader& rooms, AppContext& ctx) {
  GameData& data = ctx.Get<GameData>();
  if (!data.records) {
    data.records = GameRecords::Load(ctx.DataRoot());
    data.rooms.clear();
    for (int i = 0; i < kRoomCount; ++i) data.rooms.push_back(RoomTuning::Load(ctx.DataRoot(), i));
  }
  for (int i = 0; i < kRoomCount; ++i) {
    rooms.Register(i, "Room" + std::to_string(i), [i, &ctx](Room& room) {
      GameRoomBuilder::Build(room, i, ctx.Get<GameData>());
    });
  }
}
