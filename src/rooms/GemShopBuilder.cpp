/*
 * Assembles the gem shop while a room is being built: a ShopControl on an object of its own, a
 * hidden panel with one card of entries, and the main-screen button that opens it. The control is
 * created first, because the button listeners call it and BuildEntry appends each entry's labels
 * to its lists. The confirmation and the notice are looked up in the room, so they have to be
 * built earlier, and the confirmation gets a pointer back to the shop. After the build, taps go
 * from the buttons straight to ShopControl, with the entry number as the only argument.
 */
#include "rooms/GemShopBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "events/ShopControl.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageLabel.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_YorN.h"
#include "rooms/CaptionBuilder.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kEntrySize{290, 210};

// Indexed by entry number, the number that also forms the SHOP_ wording key and goes to
// OnClickItem. Reordering the pictures alone would put the wrong art on an entry.
const char* const kPictures[ShopControlTuning::kEntries] = {"Shop/GoldBag_0", "Shop/GoldBag_1", "Shop/GoldBag_2",
                                                            "Shop/Buff_Auto", "Shop/Buff_Double", "Shop/Buff_Pack"};

// One entry: its picture and name on the left and right at the top, what a bag pays under the
// name, and the buy button with the price in gems along the bottom.
void BuildEntry(UiBuilder& ui, GameObject& card, LanguageControl& language, ShopControl& shop, int i) {
  const std::string n = std::to_string(i);
  const float x = i % 2 == 0 ? -150.0f : 150.0f;
  // Two columns, filled row by row. The integer division picks the row before the cast: entry 3
  // gets x = 150 and row 1, so y = -300 - 215 = -515. The step of 215 leaves a gap of 5 between
  // entries 210 tall.
  const float y = -300.0f - 215.0f * static_cast<float>(i / 2);
  GameObject& entry = ui.Rect(card, "Entry[" + n + "]", {x, y}, kEntrySize, kTop);
  ui.AddImage(entry, "UI/Panel").SetRaycastTarget(false);
  Image& picture = ui.AddImage(ui.Rect(entry, "Picture", {70, -68}, {100, 100}, {0, 1}), kPictures[i]);
  picture.SetPreserveAspect(true);
  picture.SetRaycastTarget(false);
  // Bags occupy the first kGoldBags numbers. Their name sits higher and in a lower box, 56 instead
  // of 96, to leave room for the amount line below it.
  const bool bag = i < ShopControlTuning::kGoldBags;
  CaptionBuilder::Add(ui, entry, language, "SHOP_" + n,
          {.name = "_Text_Name", .pos = {-82, bag ? -45.0f : -68.0f}, .size = {150, bag ? 56.0f : 96.0f}, .anchor = {1, 1},
           .fontSize = 24, .bestFit = true, .lineSpacing = 1.05f});
  if (bag) {
    Text& amount = ui.AddLabel(entry, {.name = "_Arr_Text_MPS[" + n + "]", .pos = {-82, -98}, .size = {150, 44},
                                       .anchor = {1, 1}, .fontSize = 28, .color = Palette::OrangeDeep,
                                       .singleLine = true});
    // The position in this list equals the entry number only because the bags come first.
    shop._Arr_Text_MPS.push_back(&amount);
  }
  Button& buy = ui.AddButton(entry, {.name = "ItemButton[" + n + "]", .pos = {0, 45}, .size = {220, 66}, .anchor = kBottom,
                                     .sprite = "UI/Button_Mint"});
  // The number is captured by value, since the loop that supplied it is over when a tap comes. The
  // reference leads to the component itself, which has to live as long as the button.
  buy.AddListener([&shop, i] { shop.OnClickItem(i); });
  Image& gem = ui.AddImage(ui.Rect(buy.GetGameObject(), "Gem", {40, 0}, {40, 40}, {0, 0.5f}), "UI/Icon_Gem");
  gem.SetPreserveAspect(true);
  gem.SetRaycastTarget(false);
  // Every entry has a price, so this list runs parallel to the entry numbers.
  shop._Arr_Text_Cost.push_back(&ui.AddLabel(buy.GetGameObject(),
                                             {.name = "_Arr_Text_Cost[" + n + "]", .pos = {22, 0}, .size = {130, 50},
                                              .fontSize = 32, .color = Palette::White, .singleLine = true}));
}
}  // namespace

ShopControl& GemShopBuilder::Build(UiBuilder& ui, GameObject& canvas, GameObject& dialogs, GameManager& gm,
                                   LanguageControl& language, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  // Null when the room has no confirmation. The guards below let this method finish, and
  // RequiredReferences::Check then reports the shop's unset field.
  NoticeView_YorN* yesNo = room.Instance<NoticeView_YorN>();

  ShopControl& shop = room.CreateObject("ShopControl").AddComponent<ShopControl>();
  shop.ApplyTuning(tuning.shop);
  shop._GameManager = &gm;
  shop._NoticeView_YorN = yesNo;
  shop._NoticeView = room.Instance<NoticeView>();
  if (yesNo) yesNo->_ShopControl = &shop;

  GameObject& panel = ui.Fill(dialogs, "panel_Shop");
  ui.AddImage(panel, "", Palette::Dim);
  GameObject& card = ui.Rect(panel, "Card", {0, 10}, {640, 900});
  ui.AddImage(card, "UI/Panel");
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {440, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  CaptionBuilder::Add(ui, ribbon, language, "SHOP_T",
          {.name = "_Text_Title", .pos = {0, 3}, .size = {390, 56}, .fontSize = 34, .color = Palette::White,
           .singleLine = true});
  ui.AddButton(card, {.name = "CloseButton", .pos = {-28, -28}, .size = {72, 72}, .anchor = {1, 1},
                      .sprite = "UI/Icon_Close"})
      .AddListener([&shop] { shop.CloseShop(); });
  // The gems on the title card clink when tapped.
  Button& tap = ui.AddButton(card, {.name = "TapBtn", .pos = {0, -148}, .size = {180, 112}, .anchor = kTop,
                                    .sprite = "Shop/Gems"});
  tap.AddListener([&shop] { shop.OnClickedTapBtn(); });
  for (int i = 0; i < ShopControlTuning::kEntries; ++i) BuildEntry(ui, card, language, shop, i);
  panel.SetActive(false);
  shop.panel_Shop = &panel;
  // Under the confirmation and the notices it asks for.
  if (yesNo) panel.SetSiblingIndex(yesNo->GetGameObject().SiblingIndex());

  // The shop's button, on the right below the language badge.
  ui.AddButton(canvas, {.name = "ShopButton", .pos = {-64, -322}, .size = {88, 88}, .anchor = {1, 1},
                        .sprite = "UI/Icon_Shop"})
      .AddListener([&shop] { shop.OpenShop(); });
  return shop;
}
