/*
 * Builds the store's purchase pop-up and its list rows out of UiBuilder's rectangles, images,
 * labels and buttons, and wires each widget into the view or cell that drives it. The pop-up comes
 * first, because each row keeps a pointer to it. Taps travel through listeners that hold the view
 * or the cell by reference, so those components must live as long as their buttons. Neither method
 * fills in an item's data: the pop-up starts hidden, and a row starts with its cover off.
 */
#include "rooms/ItemStoreBuilder.h"

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"
#include "tabs/Cell_Item.h"
#include "tabs/PopUpView_BuyItem.h"

namespace {

constexpr Vec2 kItemRow{688.0f, 120.0f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr int kTopTier = 7;  // the highest class tier an item asks for
constexpr int kStatRows = PopUpView_BuyItem::kStatCount;

// A one-line label placed from the parent's top-left; it shrinks to fit instead of wrapping.
TextDef RowLabel(const std::string& name, Vec2 at, Vec2 size, int fontSize, Color colour,
                 TextAnchor align = TextAnchor::MiddleLeft) {
  // Anchor and pivot are both the top-left corner, so `at` is the offset of the label's own
  // top-left corner and a negative y moves it down: {122, -14} starts 122 units in and 14 below
  // the parent's top.
  return {.name = name, .pos = at, .size = size, .anchor = {0, 1}, .pivot = {0, 1}, .fontSize = fontSize,
          .color = colour, .alignment = align, .bestFit = true, .bestFitMinSize = 12, .singleLine = true};
}

// `pos` counts from `anchor`, the parent's middle unless another is passed; the pop-up's note
// passes kTop to hang from the card's upper edge. Pivot and alignment keep TextDef's defaults.
TextDef Centred(const std::string& name, Vec2 pos, Vec2 size, int fontSize, Color colour, Vec2 anchor = {0.5f, 0.5f}) {
  return {.name = name, .pos = pos, .size = size, .anchor = anchor, .fontSize = fontSize, .color = colour,
          .bestFit = true, .bestFitMinSize = 12, .singleLine = true};
}

// Stat colours, in the pop-up's stat order (Int, Luk, Mood, Pop, Will), as on their icons.
constexpr Color kStatColour[kStatRows] = {
    {0x1C / 255.0f, 0x7E / 255.0f, 0xD6 / 255.0f, 1},  // Int: sky
    {0x2F / 255.0f, 0x9E / 255.0f, 0x44 / 255.0f, 1},  // Luk: leaf
    {0xD6 / 255.0f, 0x33 / 255.0f, 0x6C / 255.0f, 1},  // Mood: pink
    {0xE6 / 255.0f, 0x77 / 255.0f, 0x00 / 255.0f, 1},  // Pop: sunny
    {0xE0 / 255.0f, 0x31 / 255.0f, 0x31 / 255.0f, 1},  // Will: coral
};
// Runs parallel to kStatColour: entry k of both belongs to the same stat, so reorder or extend
// them together.
const char* const kStatSprite[kStatRows] = {"Tabs/Stat_Int", "Tabs/Stat_Luk", "Tabs/Stat_Mood", "Tabs/Stat_Pop",
                                            "Tabs/Stat_Will"};

// A way to pay: the button's face, the currency's icon and the price beside it.
Button& PayButton(UiBuilder& ui, GameObject& card, const char* name, float x, const char* sprite, const char* icon,
                  Text*& price) {
  // The two calls pass x = -135 and x = 135. That is 270 apart for buttons 240 wide, which leaves
  // a gap of 30 between them.
  Button& b = ui.AddButton(card, {.name = name, .pos = {x, 84}, .size = {240, 96}, .anchor = kBottom, .sprite = sprite});
  GameObject& mark = ui.Rect(b.GetGameObject(), "Icon", {40, 2}, {44, 44}, {0, 0.5f});
  // The icon lies on top of the button, so it must let taps through or the button would miss those
  // that land on it.
  ui.AddImage(mark, icon).SetRaycastTarget(false);
  // The name is wrapped in a std::string because comparing two char pointers with == would compare
  // addresses. Any name but "_Btn_BuyMoney" gets the crystal label. The label's address goes out
  // through `price`, a reference to the caller's pointer.
  price = &ui.AddLabel(b.GetGameObject(), Centred(std::string(name) == "_Btn_BuyMoney" ? "_Text_CostMoney" : "_Text_CostCrystal",
                                                  {22, 2}, {160, 56}, 30, Palette::White));
  price->SetOutline(Palette::WithAlpha(Palette::Ink, 0.45f), 1.5f);
  return b;
}

}  // namespace

PopUpView_BuyItem& ItemStoreBuilder::BuildPopUp(UiBuilder& ui, GameManager& gm) {
  // Order 15 falls between the 10 of TapViewCanvas and the 20 of DialogCanvas in GameRoomBuilder;
  // keep it between them if those change.
  GameObject& canvas = ui.Canvas("BuyItemCanvas", 15);
  // The dim takes every tap off the list while the pop-up is open.
  GameObject& root = ui.Fill(canvas, "PopUpView_BuyItem");
  ui.AddImage(root, "", Palette::Dim);
  PopUpView_BuyItem& view = root.AddComponent<PopUpView_BuyItem>();
  view._GameManager = &gm;

  GameObject& card = ui.Rect(root, "Card", {0, 20}, {600, 700});
  ui.AddImage(card, "UI/Panel");
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {460, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  view._Text_Title = &ui.AddLabel(ribbon, Centred("_Text_Title", {0, 3}, {410, 56}, 34, Palette::White));

  Button& close = ui.AddButton(card, {.name = "_Btn_Close", .pos = {-40, -40}, .size = {64, 64}, .anchor = {1, 1},
                                      .sprite = "UI/Icon_Close"});
  close.AddListener([&view] { view.OnClicked_CloseButton(); });

  GameObject& iconBack = ui.Rect(card, "IconBack", {0, -180}, {170, 170}, kTop);
  ui.AddImage(iconBack, "Tabs/ItemIconBack_0").SetRaycastTarget(false);
  GameObject& icon = ui.Rect(iconBack, "_Image_ItemIcon", {0, 0}, {140, 140});
  view._Image_ItemIcon = &ui.AddImage(icon, "");
  // Pictures of other proportions fit inside the 140-unit square instead of being stretched to it.
  view._Image_ItemIcon->SetPreserveAspect(true);
  view._Image_ItemIcon->SetRaycastTarget(false);

  // Stat rows, one under the other below the icon; the pop-up fills them from the top.
  for (int k = 0; k < kStatRows; ++k) {
    const std::string n = "[" + std::to_string(k) + "]";
    // Rows are 40 high and step down by 44, leaving 4 between them: row 0 lies at -300, row 1 at
    // -344 and row 4 at -476.
    GameObject& row = ui.Rect(card, "_Arr_StatsPanel" + n, {0, -300 - 44.0f * static_cast<float>(k)}, {300, 40}, kTop);
    GameObject& img = ui.Rect(row, "_Arr_StatsImage" + n, {20, 0}, {40, 40}, {0, 0.5f});
    Image& image = ui.AddImage(img, kStatSprite[k]);
    image.SetRaycastTarget(false);
    Text& text = ui.AddLabel(row, RowLabel("_Arr_StatsText" + n, {52, 0}, {248, 40}, 28, kStatColour[k]));
    // Index k means the same row or stat in all five lists, so these pushes must stay together and
    // in loop order.
    view._Arr_StatsPanel.push_back(&row);
    view._Arr_StatsImage.push_back(&image);
    view._Arr_StatsText.push_back(&text);
    view._Arr_StatsSprite.emplace_back(kStatSprite[k]);
    view._Arr_StatsColor.push_back(kStatColour[k]);
    row.SetActive(false);
  }
  // The note takes up the same part of the card as the stat rows (-380 lies between row 0 at -300
  // and row 4 at -476), so showing it with a full set of rows would draw one over the other. It
  // starts hidden, as they do.
  TextDef note = Centred("_Text_Discription", {0, -380}, {520, 150}, 30, Palette::Ink, kTop);
  // Centred makes one-line labels; a description has to be able to wrap inside its 520 by 150 box.
  note.singleLine = false;
  note.lineSpacing = 1.1f;
  view._Text_Discription = &ui.AddLabel(card, note);
  view._Text_Discription->GetGameObject().SetActive(false);

  // PayButton stores the price label straight into the view through its last argument, so only the
  // button itself remains to be recorded here.
  Button& money = PayButton(ui, card, "_Btn_BuyMoney", -135, "UI/Button_Orange", "UI/Icon_Coin", view._Text_CostMoney);
  money.AddListener([&view] { view.OnClicked_BuyWithMoney(); });
  view._Btn_BuyMoney = &money;
  Button& gem = PayButton(ui, card, "_Btn_BuyGem", 135, "UI/Button_Sky", "UI/Icon_Gem", view._Text_CostCrystal);
  gem.AddListener([&view] { view.OnClicked_BuyWithCrystal(); });
  view._Btn_BuyGem = &gem;

  // Hiding the root hides the dim and the card with it, so the closed pop-up neither shows nor
  // catches taps.
  root.SetActive(false);
  return view;
}

// `slot` only goes into the object's name. Each row is created at {0, 0}, so the rows lie on top
// of each other until the list moves them.
Cell_Item& ItemStoreBuilder::BuildCell(UiBuilder& ui, GameObject& content, int slot, Tap& /*tap*/, GameManager& gm,
                                       PopUpView_BuyItem& popUp) {
  // Anchored at the content's top-left with the pivot at the bottom-left, as the list places it.
  GameObject& obj = ui.Rect(content, "_Arr_Cell[" + std::to_string(slot) + "]", {0, 0}, kItemRow, {0, 1});
  // With this pivot the row's position names its lower-left corner: a row 120 high whose top
  // touches the content's top stands at y = -120, not 0.
  obj.GetRectTransform()->SetPivot({0, 0});
  Cell_Item& cell = obj.AddComponent<Cell_Item>();
  cell._GameManager = &gm;
  cell._PopUpView = &popUp;
  // Both sprite lists must be filled before the images below are made, since those take entry 0 as
  // their first sprite.
  cell._Arr_BGSprite = {"Tabs/ItemFrame_0", "Tabs/ItemFrame_1", "Tabs/ItemFrame_2"};
  // The bound is inclusive: a top tier of 7 gives eight sprites, and the entry at index k is the
  // one whose name ends in k. Raising kTopTier needs a matching sprite.
  for (int k = 0; k <= kTopTier; ++k) cell._Arr_IconBackSprite.push_back("Tabs/ItemIconBack_" + std::to_string(k));

  cell._Image_BG = &ui.AddImage(ui.Fill(obj, "_Image_BG"), cell._Arr_BGSprite[0]);
  GameObject& back = ui.Rect(obj, "_Image_IconBack", {56, 0}, {96, 96}, {0, 0.5f});
  cell._Image_IconBack = &ui.AddImage(back, cell._Arr_IconBackSprite[0]);
  cell._Image_IconBack->SetRaycastTarget(false);
  GameObject& icon = ui.Rect(back, "_Image_Item", {0, 0}, {80, 80});
  cell._Image_Item = &ui.AddImage(icon, "");
  cell._Image_Item->SetPreserveAspect(true);
  cell._Image_Item->SetRaycastTarget(false);

  cell._Text_Name = &ui.AddLabel(obj, RowLabel("_Text_Name", {122, -14}, {360, 40}, 28, Palette::Ink));

  Button& buy = ui.AddButton(obj, {.name = "_Btn_Buy", .pos = {-98, 0}, .size = {180, 88}, .anchor = {1, 0.5f},
                                  .sprite = "UI/Button_Orange"});
  buy.AddListener([&cell] { cell.OnClicked_BuyButton(); });
  cell._Btn_Buy = &buy;
  cell._Text_Cost = &ui.AddLabel(buy.GetGameObject(), RowLabel("_Text_Cost", {12, -14}, {156, 56}, 28, Palette::White, TextAnchor::MiddleCenter));
  cell._Text_Cost->SetOutline(Palette::WithAlpha(Palette::Ink, 0.45f), 1.5f);

  // The veil over an item whose needs are not met takes the taps meant for the row; the need
  // itself is written on the veil, in two lines at most (a ticket's name over "MAX Lv").
  GameObject& cover = ui.Fill(obj, "_Gobj_Cover");
  ui.AddImage(cover, "Tabs/Cell_Cover");
  GameObject& lock = ui.Rect(cover, "Lock", {-98, 0}, {56, 64}, {1, 0.5f});
  ui.AddImage(lock, "Tabs/Icon_Lock").SetRaycastTarget(false);
  cell._Gobj_Cover = &cover;
  TextDef need = RowLabel("_Text_Requirement", {122, -10}, {380, 100}, 26, Palette::White);
  need.singleLine = false;
  need.lineSpacing = 1.05f;
  // The label is a child of the row, not of the cover, and is added after it so that it draws on
  // top. Hiding the cover therefore leaves the label showing: the two must be switched separately,
  // as the last lines do.
  cell._Text_Requirement = &ui.AddLabel(obj, need);
  cell._Text_Requirement->SetOutline(Palette::WithAlpha(Palette::Ink, 0.6f), 1.5f);
  cover.SetActive(false);
  cell._Text_Requirement->GetGameObject().SetActive(false);
  return cell;
}
