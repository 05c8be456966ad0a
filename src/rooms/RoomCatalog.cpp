#include "rooms/RoomCatalog.h"

#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"
#include "presentation/LanguageTableCheck.h"
#include "rooms/GameData.h"
#include "rooms/GameRoomBuilder.h"

void RoomCatalog::RegisterAll(RoomLoader& rooms, AppContext& ctx) {
  GameData& data = ctx.Get<GameData>();
  if (!data.records) {
    data.records = GameRecords::Load(ctx.DataRoot());
    data.rooms.clear();
    for (int i = 0; i < kRoomCount; ++i) data.rooms.push_back(RoomTuning::Load(ctx.DataRoot(), i));
    // The language table is shipped data like the records: a missing, broken or incomplete one
    // stops the start with one line, rather than showing empty labels.
    const std::string label = "data/lang/language.xml";
    data.languageTable = LanguageTableCheck::ReadFile(ctx.DataRoot() / "lang" / "language.xml", label);
    const std::vector<std::string> keys = LanguageTableCheck::RequiredKeys(*data.records, data.rooms);
    for (const XmlLanguage& lang : LanguageTableCheck::Check(data.languageTable, label, keys))
      data.languageIds.push_back(lang.id);
  }
  for (int i = 0; i < kRoomCount; ++i) {
    rooms.Register(i, "Room" + std::to_string(i), [i, &ctx](Room& room) {
      GameRoomBuilder::Build(room, i, ctx.Get<GameData>());
    });
  }
}
