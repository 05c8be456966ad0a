#include "rooms/GameRoomBuilder.h"

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "platform/runtime/Room.h"
#include "presentation/LanguageControl.h"
#include "rooms/AcquisitionViewBuilder.h"
#include "rooms/BuffBuilder.h"
#include "rooms/CloudSaveBuilder.h"
#include "rooms/CompanionsBuilder.h"
#include "rooms/CoinAnimationBuilder.h"
#include "rooms/DialogBuilder.h"
#include "rooms/BannerBuilder.h"
#include "rooms/FadeCoverBuilder.h"
#include "rooms/FeverGaugeBuilder.h"
#include "rooms/GameData.h"
#include "rooms/GemShopBuilder.h"
#include "rooms/FriendsBuilder.h"
#include "rooms/GameManagerBuilder.h"
#include "rooms/ItemsBuilder.h"
#include "rooms/LanguagePickerBuilder.h"
#include "rooms/LuckyCatBuilder.h"
#include "rooms/MPSMeterBuilder.h"
#include "rooms/OfflineIncomeBuilder.h"
#include "rooms/PlayerBuilder.h"
#include "rooms/RequiredReferences.h"
#include "rooms/RotatingPlateBuilder.h"
#include "rooms/ScratchPresentationBuilder.h"
#include "rooms/ServerTimeBuilder.h"
#include "rooms/SettingsPopUpBuilder.h"
#include "rooms/SoundBuilder.h"
#include "rooms/SponsorClipBuilder.h"
#include "rooms/StatusViewBuilder.h"
#include "rooms/TabPanelBuilder.h"
#include "rooms/TaskBuilder.h"
#include "rooms/TicketBuilder.h"
#include "rooms/TopBarBuilder.h"
#include "rooms/UiBuilder.h"
#include "rooms/WorldBuilder.h"
#include "tabs/BackGround.h"

// The order below is the order the objects wake and are drawn in: later canvases lie above
// earlier ones, and within the main canvas later features above earlier ones.
void GameRoomBuilder::Build(Room& room, int index, GameData& data) {
  GameRecords& records = *data.records;
  const RoomTuning& tuning = data.rooms.at(static_cast<size_t>(index));
  UiBuilder ui(room);

  // The wording first: every object after it may fill its labels when it wakes.
  LanguageControl& language = room.CreateObject("LanguageControl").AddComponent<LanguageControl>();
  language.GameAsset = data.languageTable;

  BackGround& background = WorldBuilder::Build(room, index, tuning);
  GameManager& gm = GameManagerBuilder::Build(room, records, tuning, language);
  background._GameManager = &gm;
  gm._BackGround = &background;
  CloudSaveBuilder::Build(room, gm);
  // The furniture stands in the room, behind the friends and the avatar.
  ItemsBuilder::Build(room, gm, tuning);

  GameObject& canvas = ui.Canvas("Canvas");
  Lottery& lottery = TicketBuilder::Build(ui, canvas, gm, records);
  ScratchPresentationBuilder::Build(ui, lottery, gm, tuning);
  TicketBuilder::RaiseScratchButton(lottery);
  SoundControl& sound = SoundBuilder::Build(room, gm);
  GameObject& bar = TopBarBuilder::Build(ui, canvas, gm);
  MPSMeterBuilder::Build(ui, bar, gm, tuning);
  FeverGauge& gauge = FeverGaugeBuilder::Build(ui, canvas, gm, tuning);
  // The companions before the avatar, which copies their list for its cheer.
  CompanionsBuilder::BuildGirls(room, gm, tuning.girls);
  Player& player = PlayerBuilder::Build(room, gm, sound, gauge, tuning);
  CompanionsBuilder::BuildComment(ui, canvas, gm, player, language, tuning.comment);
  RotatingPlateBuilder::Build(ui, canvas, gm, tuning);
  // The friends' payout labels float over the room's own controls.
  FriendsBuilder::Build(ui, canvas, gm);
  StatusViewBuilder::Build(ui, canvas, gm);
  CoinAnimationBuilder::Build(ui, bar, gm, tuning);
  TaskBuilder::Build(ui, canvas, gm, tuning);
  BuffBuilder::Build(ui, canvas, gm, tuning);

  // The upgrade panel above the game, the dialogs above both, the language picker above them.
  TabPanelBuilder::Build(ui, ui.Canvas("TapViewCanvas", 10), gm, &language, sound);
  AcquisitionViewBuilder::Build(ui, gm, tuning.acquisition);
  GameObject& dialogs = ui.Canvas("DialogCanvas", 20);
  DialogBuilder::Build(ui, dialogs, gm, &language, sound, &canvas);
  OfflineIncomeBuilder::Build(ui, canvas, dialogs, gm);
  // The first-start pages lie over the dialogs, below the language picker.
  TaskBuilder::BuildTutorial(ui, ui.Canvas("TutorialCanvas", 22), gm, language, tuning);
  SettingsPopUpBuilder::Build(ui, dialogs, bar, gm, language, tuning);
  GemShopBuilder::Build(ui, canvas, dialogs, gm, language, tuning);
  BannerBuilder::Build(ui, canvas, tuning);
  LuckyCatBuilder::Build(ui, dialogs, gm, records, sound, tuning);
  ServerTimeBuilder::Build(room);
  LanguagePickerBuilder::Build(ui, canvas, ui.Canvas("LanguageCanvas", 25), language, data.languageIds);
  CloudSaveBuilder::BuildScreens(ui, ui.Canvas("CloudCanvas", 30));
  // A video covers the whole game while it plays.
  SponsorClipBuilder::Build(ui, ui.Canvas("SponsorCanvas", 40));

  FadeCoverBuilder::Build(ui, gm, tuning);
  // Before anything wakes: the controllers rely on these from their first call.
  RequiredReferences::Check(room);
}
