#include "rooms/TopBarBuilder.h"

#include "core/GameManager.h"
#include "core/MoneyControl.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {
constexpr Vec2 kLeft{0, 0.5f};
constexpr Vec2 kRight{1, 0.5f};
}  // namespace

GameObject& TopBarBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm) {
  GameObject& bar = ui.Rect(canvas, "TopBar", {0, -75}, {700, 130}, {0.5f, 1});
  ui.AddImage(bar, "UI/Panel");
  MoneyControl& money = ui.GetRoom().CreateObject("MoneyControl").AddComponent<MoneyControl>();
  gm._MoneyControl = &money;

  // Money on the left: the short figure large, the full figure small under it. The full figure
  // takes most of the lower row (the income meter keeps its right end): at 10^40 it is over
  // fifty characters on one line.
  ui.AddImage(ui.Rect(bar, "_Rtr_MoneyBag", {50, 8}, {60, 60}, kLeft), "UI/Icon_Coin").SetRaycastTarget(false);
  money.T_Money_Short = &ui.AddLabel(bar, {.name = "T_Money_Short", .pos = {215, 22}, .size = {250, 54}, .anchor = kLeft,
                                           .text = "0", .fontSize = 40, .alignment = TextAnchor::MiddleLeft,
                                           .singleLine = true});
  money.T_Money = &ui.AddLabel(bar, {.name = "T_Money", .pos = {275, -36}, .size = {370, 30}, .anchor = kLeft, .text = "0",
                                     .fontSize = 22, .color = Palette::WithAlpha(Palette::Ink, 0.7f), .font = "DejaVuSans",
                                     .alignment = TextAnchor::MiddleLeft, .bestFit = true, .singleLine = true});
  ui.AddButton(bar, {.name = "AddCoinButton", .pos = {375, 8}, .size = {64, 64}, .anchor = kLeft,
                     .sprite = "UI/Button_Mint", .label = "+"})
      .AddListener([&gm] { gm.OnClickedAddCoinButton(); });

  // Gems and the settings on the right.
  ui.AddImage(ui.Rect(bar, "_Rtr_GemBag", {-255, 8}, {50, 50}, kRight), "UI/Icon_Gem").SetRaycastTarget(false);
  money.T_Gem = &ui.AddLabel(bar, {.name = "T_Gem", .pos = {-160, 8}, .size = {120, 50}, .anchor = kRight, .text = "0",
                                   .fontSize = 34, .alignment = TextAnchor::MiddleLeft, .singleLine = true});
  ui.AddButton(bar, {.name = "SettingButton", .pos = {-55, 8}, .size = {76, 76}, .anchor = kRight,
                     .sprite = "UI/Button_Sky", .label = "\xE2\x9A\x99"})  // a cog
      .AddListener([&gm] { gm.OnCLickedSettingButton(); });
  return bar;
}
