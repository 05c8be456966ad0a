#include "rooms/GameRoomBuilder.h"

#include <algorithm>
#include <string>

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
#include "scratch/FeverGauge.h"
#include "scratch/MPSMeter.h"
#include "rooms/GameData.h"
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

  // Where the avatar stands and walks; the avatar itself joins with its feature.
  GameObject& place = room.CreateObject("PlayerPlace");
  place.GetTransform().SetLocalPosition({0, -4.6f});
  place.AddComponent<SpriteRenderer>().SetSprite("Sprite/Player/Body_0");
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
  gm._Clock = &room.CreateObject("Clock").AddComponent<Clock>();
  room.CreateObject("SocialControl").AddComponent<SocialControl>();

  GameObject& canvas = ui.Canvas("Canvas");

  // --- the ticket, with the whole card as the scratch button ---
  Lottery& lottery = BuildTicket(ui, canvas, records);
  lottery._GameManager = &gm;
  gm._Lottery = &lottery;
  GameObject& scratchArea = ui.Fill(lottery.GetGameObject(), "ScratchButton");
  ui.AddImage(scratchArea, "", {1, 1, 1, 0});
  scratchArea.AddComponent<Button>().AddListener([&gm] { gm.OnClickedScratchButton(); });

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
  meter.ApplyTuning(tuning);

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
  gauge.ApplyTuning(tuning);

  ui.MakeButton(canvas, "RotatingPlateButton", {80, -230}, {120, 120}, "UI/Button_Orange", "Spin", {0, 1})
      .AddListener([&gm] { gm.OnClickedRotatingPlateButton(); });

  // --- the fade cover, over everything ---
  GameObject& coverCanvas = ui.Canvas("CoverCanvas", 100);
  GameObject& cover = ui.Fill(coverCanvas, "_Image_Cover");
  gm._Image_Cover = &ui.AddImage(cover, "", tuning._Color_Cover);
  cover.SetActive(false);
}
