#include "rooms/GameRoomBuilder.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/MoneyControl.h"
#include "persistence/Clock.h"
#include "persistence/SocialControl.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "scratch/FeverGauge.h"
#include "scratch/Player.h"
#include "scratch/PrizeEffect.h"
#include "scratch/ScratchMotion.h"
#include "scratch/SoundControl.h"
#include "scratch/Stamp.h"
#include "scratch/MPSMeter.h"
#include "presentation/LanguageControl.h"
#include "rooms/DialogBuilder.h"
#include "rooms/GameData.h"
#include "rooms/LanguagePickerBuilder.h"
#include "rooms/TabPanelBuilder.h"
#include "rooms/UiBuilder.h"

namespace {

// The game's palette.
constexpr Color kInk{0x34 / 255.0f, 0x3A / 255.0f, 0x40 / 255.0f, 1};
constexpr Color kCoral{1.0f, 0x6B / 255.0f, 0x6B / 255.0f, 1};
constexpr Color kOrange{1.0f, 0xA9 / 255.0f, 0x4D / 255.0f, 1};
constexpr Color kSky{0x4D / 255.0f, 0xAB / 255.0f, 0xF7 / 255.0f, 1};
constexpr Color kGrape{0x97 / 255.0f, 0x75 / 255.0f, 0xFA / 255.0f, 1};
constexpr Color kGold{0xF2 / 255.0f, 0xB7 / 255.0f, 0x05 / 255.0f, 1};

// The ticket is laid out in its own units (the slot positions are given in them) and shown
// larger on the canvas.
constexpr Vec2 kTicketSize{222, 380};
constexpr float kTicketScale = 1.7f;
constexpr int kTicketFrames = 6;

void BuildWorld(Room& room, int index, const RoomTuning& tuning) {
  GameObject& cam = room.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();

  GameObject& bg = room.CreateObject("BackGroundSprite");
  SpriteRenderer& bgSprite = bg.AddComponent<SpriteRenderer>();
  const auto names = tuning.BackGroundSpriteNames();
  bgSprite.SetSprite(names.empty() ? "Sprite/Room/Background_" + std::to_string(index) : names.front());
  bgSprite.SetSortingOrder(-100);
}

const AnimatorController* Controller(Room& room, const char* name) {
  const AnimatorLibrary* lib = room.GetEngine().Context().Service<AnimatorLibrary>();
  return lib ? lib->Find(name) : nullptr;
}

const AudioClip* Clip(Room& room, const char* name) {
  const AudioLibrary* lib = room.GetEngine().Context().Service<AudioLibrary>();
  return lib ? lib->Find(name) : nullptr;
}

AudioSource& Source(Room& room, GameObject& group, const char* name, const char* clip) {
  AudioSource& a = room.CreateObject(name, &group).AddComponent<AudioSource>();
  if (clip) a.SetClip(Clip(room, clip));
  return a;
}

// Every audio source of the room, in the music and the effects groups the switches turn on and off.
SoundControl& BuildSound(Room& room) {
  GameObject& obj = room.CreateObject("SoundControl");
  SoundControl& sound = obj.AddComponent<SoundControl>();
  GameObject& bgm = room.CreateObject("_BGM", &obj);
  GameObject& sfx = room.CreateObject("_SFX", &obj);
  sound._BGM = &bgm;
  sound._SFX = &sfx;
  for (auto [field, name, clip] : {std::tuple{&sound._Ads_BGM, "_Ads_BGM", "BGM"},
                                   std::tuple{&sound._Ads_BGMFEVER, "_Ads_BGMFEVER", "BGMFever"}}) {
    AudioSource& a = Source(room, bgm, name, clip);
    a.SetLoop(true);
    a.SetPlayOnAwake(true);
    *field = &a;
  }
  sound._Ads_BGMFEVER->GetGameObject().SetActive(false);
  sound._Ads_Scratch = &Source(room, sfx, "_Ads_Scratch", nullptr);
  sound._Arr_ScratchClip = {Clip(room, "Scratch_0"), Clip(room, "Scratch_1")};
  sound._Arr_CatScratchClip = {Clip(room, "CatScratch_0"), Clip(room, "CatScratch_1")};
  sound._Ads_FirstPrize = &Source(room, sfx, "_Ads_FirstPrize", "FirstPrize");
  sound._Ads_CatSFX = &Source(room, sfx, "_Ads_CatSFX", nullptr);
  sound._Arr_CatSFXClip = {Clip(room, "CatSFX_0"), Clip(room, "CatSFX_1"), Clip(room, "CatSFX_2")};
  sound._Ads_Stamp = &Source(room, sfx, "_Ads_Stamp", "Stamp");
  sound._Ads_CoinGet = &Source(room, sfx, "_Ads_CoinGet", "CoinGet");
  sound._Ads_CoinGet->SetLoop(true);
  sound._Ads_CoinAppear = &Source(room, sfx, "_Ads_CoinAppear", "CoinAppear");
  sound._Ads_Gem = &Source(room, sfx, "_Ads_Gem", nullptr);
  sound._AudioClip_GemGet = Clip(room, "GemGet");
  sound._AudioClip_GemAppear = Clip(room, "GemAppear");
  sound._Ads_ButtonSFX = &Source(room, sfx, "_Ads_ButtonSFX", nullptr);
  sound._AudioClip_BtnOK = Clip(room, "BtnOK");
  sound._AudioClip_BtnClassUp = Clip(room, "BtnClassUp");
  sound._AudioClip_BtnPurchase = Clip(room, "BtnPurchase");
  sound._Ads_Success = &Source(room, sfx, "_Ads_Success", nullptr);
  sound._AudioClip_Success = Clip(room, "Success");
  sound._AudioClip_ChangeSpoon = Clip(room, "ChangeSpoon");
  sound._Ads_Spin = &Source(room, sfx, "_Ads_Spin", "Spin");
  sound._Ads_Rabbit = &Source(room, sfx, "_Ads_Rabbit", "Rabbit");
  return sound;
}

// The avatar: it walks between its turning points; its middle is where coin bursts start.
Player& BuildPlayer(Room& room, const RoomTuning& tuning) {
  GameObject& obj = room.CreateObject("Player");
  obj.GetTransform().SetLocalPosition({0, -4.6f});
  Player& player = obj.AddComponent<Player>();
  Rigidbody2D& body = obj.AddComponent<Rigidbody2D>();
  body.SetType(Rigidbody2D::BodyType::Kinematic);
  player._Rigidbody = &body;
  player._Animator = &obj.AddComponent<Animator>(Controller(room, "player"));
  GameObject& bodyRoot = room.CreateObject("Body", &obj);
  bodyRoot.GetTransform().SetLocalPosition({-0.85f, 0});
  SpriteRenderer& look = room.CreateObject("_PlayerSprite", &bodyRoot).AddComponent<SpriteRenderer>();
  look.SetSprite("Sprite/Player/Class_0");
  look.SetSortingOrder(10);
  player._PlayerSprite = &look;
  GameObject& fever = room.CreateObject("_FeverSprite", &obj);
  fever.GetTransform().SetLocalPosition({0, 1.1f});
  SpriteRenderer& flames = fever.AddComponent<SpriteRenderer>();
  flames.SetSortingOrder(11);
  player._FeverSprite = &flames;
  player.ApplyTuning(tuning.player);
  return player;
}

// The scratch layer, the stamp, the 1st-prize celebration and the floating prize texts, all on
// the ticket.
void BuildScratchPresentation(UiBuilder& ui, Lottery& lottery, GameManager& gm, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  GameObject& ticket = lottery.GetGameObject();
  GameObject& layer = ui.Rect(ticket, "ScratchMotion", {111, -292}, {214, 150}, {0, 1});
  ScratchMotion& sm = layer.AddComponent<ScratchMotion>();
  auto fullImage = [&](const char* name, const char* sprite) -> Image& {
    Image& img = ui.AddImage(ui.Fill(layer, name), sprite);
    img.SetRaycastTarget(false);
    return img;
  };
  sm._Image_ScratchBack = &fullImage("_Image_ScratchBack", "Sprite/Lottery/Cover");
  sm._Image_ScratchCat = &fullImage("_Image_ScratchCat", "Sprite/Lottery/ScratchCat/Cat_0");
  sm._Image_ScratchCat->GetGameObject().SetActive(false);
  sm._Image_ScratchPiece = &fullImage("_Image_ScratchPiece", "Sprite/Lottery/ScratchPiece/Piece_0");
  sm._Image_ScratchPiece->SetAlpha(0);
  GameObject& spoon = ui.Rect(layer, "_Image_ScratchMotion", {-50, 10}, {96, 96});
  sm._Image_ScratchMotion = &ui.AddImage(spoon, "Sprite/Lottery/ScratchMotion/scratch_spoon0_0");
  sm._Image_ScratchMotion->SetAlpha(0);
  sm._Image_ScratchMotion->SetRaycastTarget(false);
  sm.ApplyTuning(tuning.scratchMotion);
  gm._ScratchMotion = &sm;
  lottery._ScratchMotion = &sm;

  GameObject& party = ui.Rect(ticket, "_Animator_1stPrize", {0, 30}, {240, 240});
  ui.AddImage(party, "Sprite/Effect/FirstPrize").SetRaycastTarget(false);
  Animator& partyAnim = party.AddComponent<Animator>(Controller(room, "first_prize"));

  GameObject& stampObj = ui.Rect(ticket, "Stamp", {150, -300}, {96, 96}, {0, 1});
  Stamp& stamp = stampObj.AddComponent<Stamp>();
  stamp._Animator = &stampObj.AddComponent<Animator>(Controller(room, "stamp"));
  stamp._Image_Stamp = &ui.AddImage(ui.Fill(stampObj, "_Image_Stamp"), "Sprite/Lottery/Stamp_0");
  stamp._Image_Stamp->SetRaycastTarget(false);
  lottery._Stamp = &stamp;

  const int pool = tuning.prizeEffect._Int_PoolSize;
  for (int i = 0; i < pool; ++i) {
    GameObject& fx = ui.Rect(ticket, "_Arr_PrizeEffect[" + std::to_string(i) + "]", {0, 20}, {222, 56});
    PrizeEffect& effect = fx.AddComponent<PrizeEffect>();
    effect._Animator = &fx.AddComponent<Animator>(Controller(room, "prize_effect"));
    Text& text = ui.AddText(ui.Fill(fx, "_Text_PrizeText"), "", 30, kOrange);
    text.SetBestFit(true);
    text.SetBestFitMaxSize(30);
    effect._Text_PrizeText = &text;
    effect._GameManager = &gm;
    effect._Stamp = &stamp;
    effect._Animator_1stPrize = &partyAnim;
    effect.ApplyTuning(tuning.prizeEffect);
    lottery._Arr_PrizeEffect.push_back(&effect);
  }
}

Lottery& BuildTicket(UiBuilder& ui, GameObject& canvas, const GameRecords& records) {
  GameObject& ticket = ui.Rect(canvas, "Lottery", {0, 60}, kTicketSize);
  ticket.GetTransform().SetLocalScale({kTicketScale, kTicketScale});
  Lottery& lottery = ticket.AddComponent<Lottery>();

  GameObject& frame = ui.Fill(ticket, "_Image_Frame");
  lottery._Image_Frame = &ui.AddImage(frame, "Sprite/Lottery/Ticket_0");
  for (const LotteryInfo& info : records._Arr_LotteryInfo)
    lottery._Arr_FrameSprite.push_back("Sprite/Lottery/Ticket_" +
                                       std::to_string(std::clamp(info._Int_LotteryType, 0, kTicketFrames - 1)));

  // The headline and the prize list sit in the ticket's window, above the slots.
  GameObject& head = ui.Rect(ticket, "_Text_FirstPrize", {-12, -92}, {160, 26}, {0.5f, 1});
  lottery._Text_FirstPrize = &ui.AddText(head, "", 17, kCoral);
  lottery._Text_FirstPrize->SetBestFit(true);
  lottery._Text_FirstPrize->SetBestFitMaxSize(17);
  GameObject& list = ui.Rect(ticket, "_Text_PrizeList", {-12, -170}, {160, 80}, {0.5f, 1});
  lottery._Text_PrizeList = &ui.AddText(list, "", 16, kInk);
  lottery._Text_PrizeList->SetLineSpacing(1.1f);
  lottery._Arr_PrizeTextColor = {kInk, kCoral, kSky, kGrape, kOrange, kGold};

  for (int s = 0; s < Lottery::kSlots; ++s) {
    GameObject& slot = ui.Rect(ticket, "_Arr_ImageSlot[" + std::to_string(s) + "]", {0, 0}, {62, 62}, {0, 1});
    Image& img = ui.AddImage(slot, "Sprite/Lottery/Slot_0");
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
    lottery._Arr_ImageSlot.push_back(&img);
  }

  GameObject& golden = ui.Fill(ticket, "_Golden");
  Image& glow = ui.AddImage(golden, "", {kGold.r, kGold.g, kGold.b, 0.3f});
  glow.SetRaycastTarget(false);
  golden.SetActive(false);
  lottery._Golden = &golden;
  return lottery;
}

}  // namespace

void GameRoomBuilder::Build(Room& room, int index, GameData& data) {
  GameRecords& records = *data.records;
  const RoomTuning& tuning = data.rooms.at(static_cast<size_t>(index));
  UiBuilder ui(room);

  // The wording first: every object after it may fill its labels when it wakes.
  LanguageControl& language = room.CreateObject("LanguageControl").AddComponent<LanguageControl>();
  language.GameAsset = data.languageTable;

  BuildWorld(room, index, tuning);

  GameObject& gmObj = room.CreateObject("GameManager");
  GameManager& gm = gmObj.AddComponent<GameManager>();
  gm._Int_SceneNum = tuning._Int_SceneNum;
  gm._Int_TaxRate = tuning._Int_TaxRate;
  gm._Int_MAXLeaderboradCount = tuning._Int_MAXLeaderboradCount;
  gm._Arr_LotteryInfo = records._Arr_LotteryInfo;
  gm._Arr_ItemInfo = records._Arr_ItemInfo;
  gm._Arr_FriendInfo = records._Arr_FriendInfo;
  gm._Arr_PartTimeInfo = records._Arr_PartTimeInfo;
  gm._LanguageControl = &language;
  gm._Clock = &room.CreateObject("Clock").AddComponent<Clock>();
  gm._Clock->ApplyTuning(tuning.clock);
  room.CreateObject("SocialControl").AddComponent<SocialControl>();

  GameObject& canvas = ui.Canvas("Canvas");

  // --- the ticket, with the whole card as the scratch button ---
  Lottery& lottery = BuildTicket(ui, canvas, records);
  lottery._GameManager = &gm;
  gm._Lottery = &lottery;
  GameObject& scratchArea = ui.Fill(lottery.GetGameObject(), "ScratchButton");
  ui.AddImage(scratchArea, "", {1, 1, 1, 0});
  scratchArea.AddComponent<Button>().AddListener([&gm] { gm.OnClickedScratchButton(); });
  BuildScratchPresentation(ui, lottery, gm, tuning);
  // The scratch area stays the top-most part of the ticket, so every tap on the card scratches.
  scratchArea.SetAsLastSibling();
  SoundControl& sound = BuildSound(room);
  gm._SoundControl = &sound;

  // --- the top bar: money, gems and the main buttons ---
  GameObject& bar = ui.Rect(canvas, "TopBar", {0, -75}, {700, 130}, {0.5f, 1});
  ui.AddImage(bar, "UI/Panel");
  GameObject& moneyObj = room.CreateObject("MoneyControl");
  MoneyControl& money = moneyObj.AddComponent<MoneyControl>();
  gm._MoneyControl = &money;

  GameObject& coin = ui.Rect(bar, "MoneyIcon", {50, 8}, {60, 60}, {0, 0.5f});
  ui.AddImage(coin, "UI/Icon_Coin").SetRaycastTarget(false);
  GameObject& shortMoney = ui.Rect(bar, "T_Money_Short", {215, 22}, {250, 54}, {0, 0.5f});
  money.T_Money_Short = &ui.AddText(shortMoney, "0", 40, kInk);
  money.T_Money_Short->SetAlignment(TextAnchor::MiddleLeft);
  GameObject& fullMoney = ui.Rect(bar, "T_Money", {215, -28}, {250, 34}, {0, 0.5f});
  money.T_Money = &ui.AddText(fullMoney, "0", 22, {kInk.r, kInk.g, kInk.b, 0.7f}, "DejaVuSans");
  money.T_Money->SetAlignment(TextAnchor::MiddleLeft);
  money.T_Money->SetBestFit(true);
  money.T_Money->SetBestFitMaxSize(22);
  ui.MakeButton(bar, "AddCoinButton", {375, 8}, {64, 64}, "UI/Button_Mint", "+", {0, 0.5f})
      .AddListener([&gm] { gm.OnClickedAddCoinButton(); });

  GameObject& gemIcon = ui.Rect(bar, "GemIcon", {-255, 8}, {50, 50}, {1, 0.5f});
  ui.AddImage(gemIcon, "UI/Icon_Gem").SetRaycastTarget(false);
  GameObject& gem = ui.Rect(bar, "T_Gem", {-160, 8}, {120, 50}, {1, 0.5f});
  money.T_Gem = &ui.AddText(gem, "0", 34, kInk);
  money.T_Gem->SetAlignment(TextAnchor::MiddleLeft);
  ui.MakeButton(bar, "SettingButton", {-55, 8}, {76, 76}, "UI/Button_Sky", "\xE2\x9A\x99", {1, 0.5f})
      .AddListener([&gm] { gm.OnCLickedSettingButton(); });

  // --- the income meter under the gems, and the fever gauge between the bar and the ticket ---
  GameObject& meterObj = ui.Rect(bar, "MPSMeter", {-215, -42}, {260, 30}, {1, 0.5f});
  MPSMeter& meter = meterObj.AddComponent<MPSMeter>();
  GameObject& mps = ui.Rect(meterObj, "_Text_CurrentMPS", {70, 0}, {140, 30}, {0, 0.5f});
  meter._Text_CurrentMPS = &ui.AddText(mps, "0", 20, kInk);
  meter._Text_CurrentMPS->SetAlignment(TextAnchor::MiddleLeft);
  GameObject& tax = ui.Rect(meterObj, "_Text_TAX", {-60, 0}, {120, 30}, {1, 0.5f});
  meter._Text_TAX = &ui.AddText(tax, "TAX : 33%", 18, kCoral);
  meter._GameManager = &gm;
  gm._MPSMeter = &meter;
  meter.ApplyTuning(tuning.mpsMeter);

  GameObject& gaugeObj = ui.Rect(canvas, "FeverGauge", {0, -175}, {320, 28}, {0.5f, 1});
  ui.AddImage(gaugeObj, "UI/Bar_Back").SetRaycastTarget(false);
  FeverGauge& gauge = gaugeObj.AddComponent<FeverGauge>();
  // The bar shrinks toward its left end; its colour comes from the gauge.
  GameObject& gaugeBar = ui.Rect(gaugeObj, "_Rtr_Bar", {4, 0}, {312, 20}, {0, 0.5f});
  gaugeBar.GetRectTransform()->SetPivot({0, 0.5f});
  Image& gaugeImage = ui.AddImage(gaugeBar, "");
  gaugeImage.SetRaycastTarget(false);
  gauge._Rtr_Bar = gaugeBar.GetRectTransform();
  gauge._Image_Bar = &gaugeImage;
  gauge._GameManager = &gm;
  gm._FeverGauge = &gauge;
  gauge.ApplyTuning(tuning.feverGauge);

  Player& player = BuildPlayer(room, tuning);
  player._SoundControl = &sound;
  player._FeverGauge = &gauge;
  player._Arr_Girl = gm._Arr_Girl;
  gm._Player = &player;

  ui.MakeButton(canvas, "RotatingPlateButton", {80, -230}, {120, 120}, "UI/Button_Orange", "Spin", {0, 1})
      .AddListener([&gm] { gm.OnClickedRotatingPlateButton(); });

  // --- the upgrade panel above the game, the dialogs above both ---
  GameObject& panelCanvas = ui.Canvas("TapViewCanvas", 10);
  TabPanelBuilder::Build(ui, panelCanvas, gm, &language, sound);
  GameObject& dialogCanvas = ui.Canvas("DialogCanvas", 20);
  DialogBuilder::Build(ui, dialogCanvas, gm, &language, sound);
  GameObject& languageCanvas = ui.Canvas("LanguageCanvas", 25);
  LanguagePickerBuilder::Build(ui, canvas, languageCanvas, language, data.languageIds);

  // --- the fade cover, over everything ---
  GameObject& coverCanvas = ui.Canvas("CoverCanvas", 100);
  GameObject& cover = ui.Fill(coverCanvas, "_Image_Cover");
  gm._Image_Cover = &ui.AddImage(cover, "", tuning._Color_Cover);
  cover.SetActive(false);
}
