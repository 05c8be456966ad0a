#include "rooms/RoomCatalog.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/io/XmlLanguageTable.h"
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
    // A missing or broken language table leaves the labels empty but never stops the game.
    const auto table = ctx.DataRoot() / "lang" / "language.xml";
    std::ifstream in(table, std::ios::binary);
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      data.languageTable = std::move(text).str();
      std::vector<XmlLanguage> languages;
      std::string error;
      XmlLanguageTable::Parse(data.languageTable, languages, error);  // the language control tells of faults
      for (const XmlLanguage& lang : languages) data.languageIds.push_back(lang.id);
    } else {
      std::fprintf(stderr, "language table %s cannot be read; labels stay empty\n", table.string().c_str());
    }
  }
  for (int i = 0; i < kRoomCount; ++i) {
    rooms.Register(i, "Room" + std::to_string(i), [i, &ctx](Room& room) {
      GameRoomBuilder::Build(room, i, ctx.Get<GameData>());
    });
  }
}
