#include "rooms/TabPanelBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/GameManager.h"
#include "core/GameRecords.h"
#include "core/RoomTuning.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "rooms/GameData.h"
#include "rooms/ItemStoreBuilder.h"
#include "rooms/Palette.h"
#include "rooms/RoomListBuilder.h"
#include "rooms/UiBuilder.h"
#include "tabs/Cell_Friend.h"
#include "tabs/Cell_Item.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/Cell_PartTime.h"
#include "tabs/Cell_Space.h"
#include "tabs/FriendInfo.h"
#include "tabs/ItemSection.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"
#include "tabs/Tap_Item.h"

namespace {

// The panel: a row of tab buttons on top of the body that holds the lists. Closed, only the
// tab row shows along the bottom edge; open, the body slides up over the lower part of the game.
constexpr float kCanvasWidth = 720.0f;
constexpr float kTabRow = 88.0f;
constexpr float kBody = 520.0f;
constexpr float kTabOverlap = 12.0f;
constexpr float kListInset = 12.0f;  // around the lists inside the body
constexpr Vec2 kLotteryRow{688.0f, 120.0f};

constexpr Vec2 kFriendRow{688.0f, 120.0f};
constexpr Vec2 kJobRow{688.0f, 132.0f};

const RoomTuning& TuningOf(Room& room) {
  GameData& data = room.GetEngine().Context().Get<GameData>();
  const int index = room.Index();
  if (index < 0 || static_cast<size_t>(index) >= data.rooms.size())
    throw std::runtime_error("the tab panel of room " + std::to_string(index) + " has no room tuning");
  return data.rooms[static_cast<size_t>(index)];
}

// A rectangle with its pivot at its top-left corner, placed from the parent's top-left.
GameObject& TopLeft(UiBuilder& ui, GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
  GameObject& o = ui.Rect(parent, name, at, size, {0, 1});
  o.GetRectTransform()->SetPivot({0, 1});
  return o;
}

// A label placed like TopLeft, on one line that shrinks to fit its rectangle: a price with a
// two-letter unit must not break in two.
TextDef Label(const std::string& name, Vec2 at, Vec2 size, int fontSize, Color colour,
              TextAnchor align = TextAnchor::MiddleLeft) {
  return {.name = name, .pos = at, .size = size, .anchor = {0, 1}, .pivot = {0, 1}, .fontSize = fontSize,
          .color = colour, .alignment = align, .bestFit = true, .bestFitMinSize = 12, .singleLine = true};
}

Cell_Lottery& BuildLotteryCell(UiBuilder& ui, GameObject& content, int slot, Tap& tap, GameManager& gm) {
  // Anchored at the content's top-left with the pivot at the bottom-left, as the list places it.
  GameObject& obj = ui.Rect(content, "_Arr_Cell[" + std::to_string(slot) + "]", {0, 0}, kLotteryRow, {0, 1});
  obj.GetRectTransform()->SetPivot({0, 0});
  Cell_Lottery& cell = obj.AddComponent<Cell_Lottery>();
  cell._Tap = &tap;
  cell._GamaManager = &gm;
  for (int k = 0; k < 6; ++k) cell._Arr_FrameSprite.push_back("Tabs/LotteryFrame_" + std::to_string(k));

  cell._Image_Frame = &ui.AddImage(ui.Fill(obj, "_Image_Frame"), "Tabs/LotteryFrame_0");
  GameObject& icon = ui.Rect(obj, "_Image_Icon", {56, 0}, {92, 92}, {0, 0.5f});
  cell._Image_Icon = &ui.AddImage(icon, "Sprite/Lottery/Ticket_0");
  cell._Image_Icon->SetPreserveAspect(true);
  cell._Image_Icon->SetRaycastTarget(false);

  cell._Text_Name = &ui.AddLabel(obj, Label("_Text_Name", {122, -10}, {262, 36}, 26, Palette::Ink));
  cell._Text_Level = &ui.AddLabel(obj, Label("_Text_Level", {390, -10}, {92, 36}, 22, Palette::InkSoft, TextAnchor::MiddleRight));
  cell._Text_1stPrize = &ui.AddLabel(obj, Label("_Text_1stPrize", {122, -48}, {360, 30}, 21, Palette::CoralDeep));
  cell._Text_MPSInc = &ui.AddLabel(obj, Label("_Text_MPSInc", {122, -80}, {360, 30}, 21, Palette::LeafDeep));

  Button& buy = ui.AddButton(obj, {.name = "_Btn_Upgrade", .pos = {-98, 0}, .size = {180, 88}, .anchor = {1, 0.5f},
                                  .sprite = "UI/Button_Orange"});
  buy.AddListener([&cell] { cell.OnClickedUpgrade(); });
  cell._Btn_Upgrade = &buy;
  GameObject& coin = ui.Rect(buy.GetGameObject(), "CoinIcon", {30, 3}, {34, 34}, {0, 0.5f});
  ui.AddImage(coin, "UI/Icon_Coin").SetRaycastTarget(false);
  cell._Text_Cost = &ui.AddLabel(buy.GetGameObject(), Label("_Text_Cost", {48, -14}, {112, 54}, 28, Palette::White, TextAnchor::MiddleCenter));

  // The veil over a ticket not open yet takes the taps meant for the row beneath it.
  GameObject& cover = ui.Fill(obj, "_Gmobj_Cover");
  ui.AddImage(cover, "Tabs/Cell_Cover");
  GameObject& lock = ui.Rect(cover, "Lock", {56, 0}, {56, 64}, {0, 0.5f});
  ui.AddImage(lock, "Tabs/Icon_Lock").SetRaycastTarget(false);
  cell._Gmobj_Cover = &cover;
  return cell;
}

// One action button of a friend row: its face, and its word along the top; the price shows
// below the word, on the row's own cost label.
Button& FriendButton(UiBuilder& ui, GameObject& row, const std::string& name, const std::string& sprite, const char* word) {
  Button& b = ui.AddButton(row, {.name = name, .pos = {-98, 0}, .size = {180, 96}, .anchor = {1, 0.5f}, .sprite = sprite});
  Text& label = ui.AddLabel(b.GetGameObject(), Label("Label", {10, -8}, {160, 34}, 22, Palette::White, TextAnchor::MiddleCenter));
  label.SetText(word);
  label.SetOutline(Palette::WithAlpha(Palette::Ink, 0.45f), 1.5f);
  return b;
}

// A row of the friend tab, bound to friend type `type` for good.
Cell_Friend& BuildFriendCell(UiBuilder& ui, GameObject& content, int type, Tap& tap, GameManager& gm) {
  GameObject& obj = ui.Rect(content, "_Arr_Cell[" + std::to_string(type) + "]", {0, 0}, kFriendRow, {0, 1});
  obj.GetRectTransform()->SetPivot({0, 0});
  Cell_Friend& cell = obj.AddComponent<Cell_Friend>();
  cell._Tap = &tap;
  cell._GameManager = &gm;
  for (const FriendInfo& f : gm._Arr_FriendInfo) {
    if (f._Int_Type != type) continue;
    const size_t c = static_cast<size_t>(f._Int_Class);
    if (c >= cell._Arr_FriendInfo.size()) cell._Arr_FriendInfo.resize(c + 1, nullptr);
    cell._Arr_FriendInfo[c] = &f;
  }
  cell._Sprite_Back = "Tabs/FriendFrame";
  cell._Sprite_BackLocked = "Tabs/FriendFrame_Locked";
  cell._Sprite_StartON = "Tabs/Star_On";
  cell._Sprite_StartOff = "Tabs/Star_Off";

  cell._Imgae_BG = &ui.AddImage(ui.Fill(obj, "_Imgae_BG"), cell._Sprite_Back);
  GameObject& icon = ui.Rect(obj, "_image_Icon", {56, 0}, {96, 96}, {0, 0.5f});
  cell._image_Icon = &ui.AddImage(icon, "");
  cell._image_Icon->SetPreserveAspect(true);
  cell._image_Icon->SetRaycastTarget(false);

  cell._Text_Name = &ui.AddLabel(obj, Label("_Text_Name", {122, -8}, {250, 34}, 26, Palette::Ink));
  cell._Text_Level = &ui.AddLabel(obj, Label("_Text_Level", {376, -8}, {106, 34}, 22, Palette::InkSoft, TextAnchor::MiddleRight));
  // A star for each class above the first; the records of the longest type say how many.
  size_t stars = 0;
  for (const FriendInfo& f : gm._Arr_FriendInfo) stars = std::max(stars, static_cast<size_t>(f._Int_Class));
  for (size_t k = 0; k < stars; ++k) {
    GameObject& star = TopLeft(ui, obj, "_Arr_StarImage[" + std::to_string(k) + "]", {122 + 30.0f * static_cast<float>(k), -46}, {28, 28});
    Image& img = ui.AddImage(star, cell._Sprite_StartOff);
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
    cell._Arr_StarImage.push_back(&img);
  }
  const float afterStars = 122 + 30.0f * static_cast<float>(stars) + 6;
  cell._Text_Income = &ui.AddLabel(obj, Label("_Text_Income", {afterStars, -44}, {482 - afterStars, 32}, 22, Palette::CoralDeep));
  cell._Text_IncMPS = &ui.AddLabel(obj, Label("_Text_IncMPS", {122, -80}, {360, 30}, 21, Palette::LeafDeep));

  Button& buy = FriendButton(ui, obj, "_Btn_Buy", "UI/Button_Orange", "Buy");
  buy.AddListener([&cell] { cell.OnClicked_Upgrade(); });
  cell._Btn_Buy = &buy;
  cell._Image_BtnBuy = buy.GetGameObject().GetComponent<Image>();
  Button& upgrade = FriendButton(ui, obj, "_Btn_Upgrade", "UI/Button_Mint", "Upgrade");
  upgrade.AddListener([&cell] { cell.OnClicked_Upgrade(); });
  cell._Btn_Upgrade = &upgrade;
  cell._Image_BtnUpgrade = upgrade.GetGameObject().GetComponent<Image>();
  Button& classUp = FriendButton(ui, obj, "_Btn_ClassUp", "UI/Button_Sky", "Class Up");
  classUp.AddListener([&cell] { cell.OnClicked_ClassUp(); });
  cell._Btn_ClassUp = &classUp;
  cell._Image_BtnClassUp = classUp.GetGameObject().GetComponent<Image>();

  // The price over the lower half of whichever button shows, with its coin; it hides with
  // the price on a locked row.
  cell._Text_Cost = &ui.AddLabel(obj, Label("_Text_Cost", {546, -56}, {126, 44}, 26, Palette::White, TextAnchor::MiddleCenter));
  cell._Text_Cost->SetOutline(Palette::WithAlpha(Palette::Ink, 0.45f), 1.5f);
  GameObject& coin = ui.Rect(cell._Text_Cost->GetGameObject(), "CoinIcon", {-16, 0}, {30, 30}, {0, 0.5f});
  ui.AddImage(coin, "UI/Icon_Coin").SetRaycastTarget(false);
  return cell;
}

// A job button of the right-hand column: its face and its word; the price sits beside the word.
Button& JobButton(UiBuilder& ui, GameObject& row, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite) {
  return ui.AddButton(row, {.name = name, .pos = pos, .size = size, .anchor = {1, 0.5f}, .sprite = sprite});
}

Text& ButtonWord(UiBuilder& ui, Button& b, const std::string& name, Vec2 at, Vec2 size, int fontSize, const char* word) {
  Text& label = ui.AddLabel(b.GetGameObject(), Label(name, at, size, fontSize, Palette::White, TextAnchor::MiddleCenter));
  label.SetOutline(Palette::WithAlpha(Palette::Ink, 0.45f), 1.5f);
  if (word) label.SetText(word);
  return label;
}

// A row of the part-time tab. Left: icon, name and level, the reward and what the next level
// saves, and the progress bar with the time left written over it. Right: the level-up button
// over the finish-now button, whose place the reward button takes once the job is done.
Cell_PartTime& BuildPartTimeCell(UiBuilder& ui, GameObject& content, int slot, Tap& tap, GameManager& gm) {
  GameObject& obj = ui.Rect(content, "_Arr_Cell[" + std::to_string(slot) + "]", {0, 0}, kJobRow, {0, 1});
  obj.GetRectTransform()->SetPivot({0, 0});
  Cell_PartTime& cell = obj.AddComponent<Cell_PartTime>();
  cell._Tap = &tap;
  cell._GameManger = &gm;
  for (int k = 0; k < GameRecords::kSpoonIndexCount; ++k) cell._Arr_FrameSprite.push_back("Tabs/JobFrame_" + std::to_string(k));

  cell._Image_Frame = &ui.AddImage(ui.Fill(obj, "_Image_Frame"), cell._Arr_FrameSprite[0]);
  GameObject& icon = ui.Rect(obj, "_Image_Icon", {56, 0}, {96, 96}, {0, 0.5f});
  cell._Image_Icon = &ui.AddImage(icon, "");
  cell._Image_Icon->SetPreserveAspect(true);
  cell._Image_Icon->SetRaycastTarget(false);

  cell._Text_Name = &ui.AddLabel(obj, Label("_Text_Name", {122, -8}, {262, 34}, 26, Palette::Ink));
  cell._Text_Level = &ui.AddLabel(obj, Label("_Text_Level", {390, -8}, {92, 34}, 22, Palette::InkSoft, TextAnchor::MiddleRight));
  GameObject& coin = TopLeft(ui, obj, "RewardCoin", {122, -47}, {26, 26});
  ui.AddImage(coin, "UI/Icon_Coin").SetRaycastTarget(false);
  cell._Text_Reward = &ui.AddLabel(obj, Label("_Text_Reward", {152, -44}, {200, 32}, 23, Palette::CoralDeep));
  cell._Text_DecTime = &ui.AddLabel(obj, Label("_Text_DecTime", {356, -44}, {126, 32}, 21, Palette::LeafDeep, TextAnchor::MiddleRight));

  // The bar: a sunken back with the fill growing from its left end, the time left over both.
  GameObject& back = TopLeft(ui, obj, "ProgressBack", {120, -84}, {cell._Float_ProgressBarOrigin_x + 4, 34});
  ui.AddImage(back, "UI/Bar_Back").SetRaycastTarget(false);
  GameObject& fill = TopLeft(ui, back, "_Rtr_ProgressBar", {2, -2}, {0, 30});
  ui.AddImage(fill, "UI/Bar_Fill").SetRaycastTarget(false);
  cell._Rtr_ProgressBar = fill.GetRectTransform();
  cell._Text_RemainTime = &ui.AddLabel(back, Label("_Text_RemainTime", {0, -2}, {cell._Float_ProgressBarOrigin_x + 4, 30}, 21,
                                                   Palette::White, TextAnchor::MiddleCenter));
  cell._Text_RemainTime->SetOutline(Palette::WithAlpha(Palette::Ink, 0.55f), 1.5f);

  Button& upgrade = JobButton(ui, obj, "_Btn_Upgrade", {-98, 29}, {180, 62}, "UI/Button_Orange");
  upgrade.AddListener([&cell] { cell.OnClickedUpgrade(); });
  cell._Btn_Upgrade = &upgrade;
  GameObject& upCoin = ui.Rect(upgrade.GetGameObject(), "CoinIcon", {28, 2}, {30, 30}, {0, 0.5f});
  ui.AddImage(upCoin, "UI/Icon_Coin").SetRaycastTarget(false);
  cell._Text_Cost = &ButtonWord(ui, upgrade, "_Text_Cost", {46, -8}, {122, 46}, 26, nullptr);

  Button& finish = JobButton(ui, obj, "_Btn_ImdComp", {-98, -32}, {180, 54}, "UI/Button_Sky");
  finish.AddListener([&cell] { cell.OnClickedImdCompButton(); });
  cell._Btn_ImdComp = &finish;
  ButtonWord(ui, finish, "Label", {10, -7}, {88, 40}, 20, "Finish");
  GameObject& gem = ui.Rect(finish.GetGameObject(), "GemIcon", {112, 1}, {26, 26}, {0, 0.5f});
  ui.AddImage(gem, "UI/Icon_Gem").SetRaycastTarget(false);
  cell._Text_GemCost = &ButtonWord(ui, finish, "_Text_GemCost", {126, -7}, {46, 40}, 22, nullptr);

  Button& reward = JobButton(ui, obj, "_Btn_Reward", {-98, -32}, {180, 54}, "UI/Button_Mint");
  reward.AddListener([&cell] { cell.OnClickedRewardButton(); });
  cell._Btn_Reward = &reward;
  ButtonWord(ui, reward, "Label", {10, -7}, {160, 40}, 24, "Collect");
  reward.GetGameObject().SetActive(false);

  // The veil over a job not open yet takes the taps meant for the row beneath it.
  GameObject& cover = ui.Fill(obj, "_Image_Cover");
  cell._Image_Cover = &ui.AddImage(cover, "Tabs/Cell_Cover");
  GameObject& lock = ui.Rect(cover, "Lock", {56, 0}, {56, 64}, {0, 0.5f});
  ui.AddImage(lock, "Tabs/Icon_Lock").SetRaycastTarget(false);
  return cell;
}

// The three goal badges of the item list, laid out inside its content before their entry.
ItemSection& BuildSection(UiBuilder& ui, GameObject& content, GameManager& gm, const RoomTuning& tuning) {
  GameObject& obj = ui.Rect(content, "_MoonSection", {4, 0}, {kLotteryRow.x, 0}, {0, 1});
  obj.GetRectTransform()->SetPivot({0, 0});
  ItemSection& section = obj.AddComponent<ItemSection>();
  section.ApplyTuning(tuning.itemSection);
  obj.GetRectTransform()->SetSizeDelta({kLotteryRow.x, section._Float_SectionHight});
  section._Rtr = obj.GetRectTransform();
  section._GameManager = &gm;
  ui.AddImage(ui.Fill(obj, "Back"), "UI/Panel").SetRaycastTarget(false);
  auto badge = [&](const char* name, float x, const char* stem, std::vector<std::string>& sprites) -> Image* {
    sprites = {std::string(stem) + "0", std::string(stem) + "1"};
    GameObject& b = ui.Rect(obj, name, {x, 0}, {112, 112});
    Image& img = ui.AddImage(b, sprites[0]);
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
    return &img;
  };
  section._Image_LotteryMax = badge("_Image_LotteryMax", -200, "Tabs/Goal_Lottery_", section._Arr_LotterySprite);
  section._Image_ItemMax = badge("_Image_ItemMax", 0, "Tabs/Goal_Item_", section._Arr_ItemSprite);
  section._Image_FriendMax = badge("_Image_FriendMax", 200, "Tabs/Goal_Friend_", section._Arr_FriendSprite);
  return section;
}

Tap& BuildList(UiBuilder& ui, GameObject& body, int index, GameManager& gm, const RoomTuning& tuning,
               PopUpView_BuyItem& buyItem) {
  GameObject& obj = ui.Fill(body, "_Arr_Tap[" + std::to_string(index) + "]");
  obj.GetRectTransform()->SetSizeDelta({-2 * kListInset, -2 * kListInset});
  Tap& tap = index == TapView::_INDEX_ITEMSTORE ? obj.AddComponent<Tap_Item>() : obj.AddComponent<Tap>();
  tap.ApplyTuning(tuning.taps.at(static_cast<size_t>(index)));
  ScrollView& scroll = obj.AddComponent<ScrollView>();
  GameObject& viewport = ui.Fill(obj, "Viewport");
  const float width = kCanvasWidth - 2 * kListInset;
  GameObject& content = TopLeft(ui, viewport, "Content", {0, 0}, {width, 0});
  scroll.SetViewport(viewport.GetRectTransform());
  scroll.SetContent(content.GetRectTransform());
  scroll.SetVertical(true);
  scroll.SetHorizontal(false);
  tap._ScrollView = &scroll;
  scroll.AddListener([&tap](Vec2) { tap.OnValueChange(); });

  // The room's tuning gives no cells to a list without rows (refused at start-up), and the
  // friend list one row per friend type.
  const int cells = tuning.taps.at(static_cast<size_t>(index)).cells;
  if (index == TapView::_INDEX_LOTTERY)
    for (int k = 0; k < cells; ++k) tap._Arr_Cell.push_back(&BuildLotteryCell(ui, content, k, tap, gm));
  if (index == TapView::_INDEX_PARTTIME)
    for (int k = 0; k < cells; ++k) tap._Arr_Cell.push_back(&BuildPartTimeCell(ui, content, k, tap, gm));
  if (index == TapView::_INDEX_FRIEND)
    for (int k = 0; k < cells; ++k) tap._Arr_Cell.push_back(&BuildFriendCell(ui, content, k, tap, gm));
  if (index == TapView::_INDEX_ACHIVEMENT)
    for (int k = 0; k < cells; ++k) tap._Arr_Cell.push_back(&RoomListBuilder::BuildCell(ui, content, k, tap, gm));
  if (index == TapView::_INDEX_ITEMSTORE) {
    static_cast<Tap_Item&>(tap)._MoonSection = &BuildSection(ui, content, gm, tuning);
    for (int k = 0; k < cells; ++k) tap._Arr_Cell.push_back(&ItemStoreBuilder::BuildCell(ui, content, k, tap, gm, buyItem));
  }
  // Lists show only while their tab is open.
  obj.SetActive(false);
  return tap;
}

}  // namespace

void TabPanelBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, LanguageControl* /*language*/,
                            SoundControl& /*sound*/) {
  const RoomTuning& tuning = TuningOf(ui.GetRoom());

  // Pivot on the top edge, anchored to the bottom of the screen: closed, the top edge sits one
  // tab row above the bottom; the slide raises it by the body's height less a little margin.
  GameObject& panel = ui.Rect(canvas, "TapView", {0, kTabRow}, {kCanvasWidth, kTabRow + kBody}, {0.5f, 0});
  panel.GetRectTransform()->SetPivot({0.5f, 1});
  TapView& view = panel.AddComponent<TapView>();
  view.ApplyTuning(tuning.tapView);
  view._GameManager = &gm;
  view._Rtr_TapView = panel.GetRectTransform();
  view._Sprite_TapOn = "UI/Tab_On";
  view._Sprite_TapOff = "UI/Tab_Off";

  // The body tucks under the tab row a little, so the tabs sit on its rim and no gap shows.
  GameObject& body = TopLeft(ui, panel, "_Rtr_Target", {0, -kTabRow + kTabOverlap}, {kCanvasWidth, kBody});
  view._Rtr_Target = body.GetRectTransform();
  view._Image_Back = &ui.AddImage(ui.Fill(body, "_Image_Back"), "UI/Panel");
  PopUpView_BuyItem& buyItem = ItemStoreBuilder::BuildPopUp(ui, gm);
  for (int i = 0; i < TapView::kTapCount; ++i) view._Arr_Tap.push_back(&BuildList(ui, body, i, gm, tuning, buyItem));

  const float tabWidth = kCanvasWidth / TapView::kTapCount;
  for (int i = 0; i < TapView::kTapCount; ++i) {
    const std::string n = "[" + std::to_string(i) + "]";
    // The button's own image is only its tap area: a face drawn on a child keeps the open tab
    // white, where a disabled button's own image would be shaded.
    GameObject& tab = TopLeft(ui, panel, "_Arr_TapButton" + n, {tabWidth * static_cast<float>(i) + 2, 0}, {tabWidth - 4, kTabRow});
    ui.AddImage(tab, "", Palette::Clear);
    Button& button = tab.AddComponent<Button>();
    button.AddListener([&view, i] { view.OnClickedTapButton(i); });
    view._Arr_TapButton.push_back(&button);
    Image& face = ui.AddImage(ui.Fill(tab, "Face"), "UI/Tab_Off");
    face.SetRaycastTarget(false);
    view._Arr_TapFace.push_back(&face);
    view._Arr_TapTitle.push_back(&ui.AddLabel(tab, Label("_Arr_TapTitle" + n, {8, -18}, {tabWidth - 20, 58}, 24, Palette::Ink, TextAnchor::MiddleCenter)));
    GameObject& alert = ui.Rect(tab, "_Arr_TapButtonAlert" + n, {-16, -12}, {34, 34}, {1, 1});
    Image& mark = ui.AddImage(alert, "UI/Alert");
    mark.SetRaycastTarget(false);
    alert.SetActive(false);
    view._Arr_TapButtonAlert.push_back(&mark);
  }
  // The count of finished part-time jobs sits on the part-time tab's top-left corner.
  GameObject& count = ui.Rect(view._Arr_TapButton[TapView::_INDEX_PARTTIME]->GetGameObject(), "_Text_PartTimeCount", {16, -12},
                              {34, 34}, {0, 1});
  ui.AddImage(count, "Tabs/Badge_Count").SetRaycastTarget(false);
  view._Text_PartTimeCount = &ui.AddText(count, "0", 20, Palette::White);
  view._Text_PartTimeCount->SetSingleLine(true);
  view._Text_PartTimeCount->SetBestFit(true);
  view._Text_PartTimeCount->SetBestFitMaxSize(20);
  count.SetActive(false);

  Button& close = ui.AddButton(panel, {.name = "_Button_TapClose", .pos = {-44, 40}, .size = {68, 68}, .anchor = {1, 1},
                                      .sprite = "UI/Icon_Close"});
  close.AddListener([&view] { view.OnClickedCloseTapButton(); });
  close.GetGameObject().SetActive(false);
  view._Button_TapClose = &close;

  gm._TapView = &view;
}
