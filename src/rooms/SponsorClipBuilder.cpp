/*
 * Builds the clip's card in two layers: a root that carries the SponsorClipView, and below it a
 * panel with all that is seen. The view gets pointers to the parts that change, namely the ticket,
 * the bar, the countdown and the skip button with its word. A tap on that button goes straight to
 * the view. The panel is switched off last, so the card starts hidden.
 */
#include "rooms/SponsorClipBuilder.h"

#include "events/SponsorClipView.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {
// Anchors are fractions of the parent, with y growing upwards: offsets from kTop are negative to
// go down into the card, those from kBottom positive to go up.
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
}  // namespace

void SponsorClipBuilder::Build(UiBuilder& ui, GameObject& canvas) {
  // The view stays awake to notice a clip starting; only its panel shows and hides.
  GameObject& root = ui.Fill(canvas, "SponsorClip");
  SponsorClipView& view = root.AddComponent<SponsorClipView>();
  GameObject& panel = ui.Fill(root, "Panel");
  // The dim takes every tap: the game waits behind the clip.
  ui.AddImage(panel, "", Palette::WithAlpha(Palette::Ink, 0.85f));
  view._Panel = &panel;

  GameObject& card = ui.Rect(panel, "Card", {0, 20}, {600, 640});
  ui.AddImage(card, "UI/Panel");
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {460, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  ui.AddLabel(ribbon, {.name = "_Text_Title", .pos = {0, 3}, .size = {410, 56}, .text = "SPONSORED", .fontSize = 34,
                       .color = Palette::White, .singleLine = true});
  ui.AddLabel(card, {.name = "_Text_Pitch", .pos = {0, -120}, .size = {520, 50}, .anchor = kTop,
                     .text = "Scratch more, win more!", .fontSize = 28, .color = Palette::CoralDeep,
                     .singleLine = true});

  // The ticket bobs inside a frame of its own, so its motion never moves the texts.
  GameObject& stage = ui.Rect(card, "Stage", {0, 10}, {400, 260});
  GameObject& ticket = ui.Rect(stage, "_Image_Ticket", {0, 0}, {360, 216});
  Image& ticketImage = ui.AddImage(ticket, "Sprite/Lottery/Ticket_0");
  ticketImage.SetPreserveAspect(true);
  ticketImage.SetRaycastTarget(false);
  view._Image_Ticket = &ticketImage;

  // The lower rows are stacked by their centres: the skip button at 70 reaches up to 112, the
  // countdown at 140 spans 118 to 162, and the bar at 190 starts at 176. Changing one height means
  // checking its neighbours.
  GameObject& bar = ui.Rect(card, "Bar", {0, 190}, {480, 28}, kBottom);
  ui.AddImage(bar, "UI/Bar_Back").SetRaycastTarget(false);
  GameObject& fill = ui.Fill(bar, "_Image_Bar");
  Image& fillImage = ui.AddImage(fill, "UI/Bar_Fill");
  fillImage.SetRaycastTarget(false);
  // The bar starts empty, and the view holds the image to fill it.
  fillImage.SetFillAmount(0);
  view._Image_Bar = &fillImage;
  view._Text_Countdown = &ui.AddLabel(card, {.name = "_Text_Countdown", .pos = {0, 140}, .size = {480, 44},
                                             .anchor = kBottom, .fontSize = 26, .color = Palette::InkSoft,
                                             .singleLine = true});

  Button& skip = ui.AddButton(card, {.name = "_Btn_Skip", .pos = {0, 70}, .size = {260, 84}, .anchor = kBottom,
                                     .sprite = "UI/Button_Grey", .label = "SKIP"});
  // The listener keeps a reference to the view, which sits on the root above this button.
  skip.AddListener([&view] { view.OnClicked_Skip(); });
  view._Btn_Skip = &skip;
  // The button's definition made the word, so it has to be fetched from the button's children.
  view._Text_Skip = skip.GetGameObject().GetComponentInChildren<Text>(true);
  panel.SetActive(false);
}
