/*
 * Assembles the ticket as a stack of layers under one scaled object: frame, texts, slots, glow
 * and, last, the scratch button. The Lottery component on that object receives pointers to the
 * parts it changes later, while a tap goes through the game manager instead. Code that adds more
 * to the ticket afterwards needs to call RaiseScratchButton.
 */
#include "rooms/TicketBuilder.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GameRecords.h"
#include "core/Lottery.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {
// The ticket is laid out in its own units (the slot positions are given in them) and shown
// larger on the canvas.
constexpr Vec2 kTicketSize{222, 380};
// Scaling the ticket's own transform enlarges its children too: 222 by 380 units show as 377.4 by
// 646.
constexpr float kTicketScale = 1.7f;
constexpr int kTicketFrames = 6;
}  // namespace

Lottery& TicketBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const GameRecords& records) {
  GameObject& ticket = ui.Rect(canvas, "Lottery", {0, 60}, kTicketSize);
  ticket.GetTransform().SetLocalScale({kTicketScale, kTicketScale});
  Lottery& lottery = ticket.AddComponent<Lottery>();
  lottery._GameManager = &gm;
  gm._Lottery = &lottery;

  GameObject& frame = ui.Fill(ticket, "_Image_Frame");
  lottery._Image_Frame = &ui.AddImage(frame, "Sprite/Lottery/Ticket_0");
  // One sprite name per record, in record order, so the same index serves both arrays. The clamp
  // keeps names within Ticket_0 to Ticket_5: a type of 7 gives Ticket_5, and -1 gives Ticket_0.
  for (const LotteryInfo& info : records._Arr_LotteryInfo)
    lottery._Arr_FrameSprite.push_back("Sprite/Lottery/Ticket_" +
                                       std::to_string(std::clamp(info._Int_LotteryType, 0, kTicketFrames - 1)));

  // The headline and the prize list sit in the ticket's window, above the slots.
  lottery._Text_FirstPrize = &ui.AddLabel(ticket, {.name = "_Text_FirstPrize", .pos = {-12, -92}, .size = {160, 26},
                                                   .anchor = {0.5f, 1}, .fontSize = 17, .color = Palette::Coral,
                                                   .bestFit = true, .singleLine = true});
  // Coral on the gold tickets is hard to read without a light ring round the letters.
  lottery._Text_FirstPrize->SetOutline(Palette::White, 2.0f);
  lottery._Text_PrizeList = &ui.AddLabel(ticket, {.name = "_Text_PrizeList", .pos = {-12, -170}, .size = {160, 80},
                                                  .anchor = {0.5f, 1}, .fontSize = 16, .lineSpacing = 1.1f});
  lottery._Arr_PrizeTextColor = {Palette::Ink, Palette::Coral, Palette::Sky, Palette::Grape, Palette::Orange, Palette::Gold};

  for (int s = 0; s < Lottery::kSlots; ++s) {
    // Each slot starts at the ticket's top-left corner; this loop sets only its size. Slots are
    // pushed in order, so index s in the array matches the number in the object's name.
    GameObject& slot = ui.Rect(ticket, "_Arr_ImageSlot[" + std::to_string(s) + "]", {0, 0}, {62, 62}, {0, 1});
    Image& img = ui.AddImage(slot, "Sprite/Lottery/Slot_0");
    img.SetPreserveAspect(true);
    img.SetRaycastTarget(false);
    lottery._Arr_ImageSlot.push_back(&img);
  }

  GameObject& golden = ui.Fill(ticket, "_Golden");
  Image& glow = ui.AddImage(golden, "Sprite/Lottery/Golden");
  // The glow covers the whole ticket, so it must let taps through.
  glow.SetRaycastTarget(false);
  golden.SetActive(false);
  lottery._Golden = &golden;

  GameObject& scratchArea = ui.Fill(ticket, "ScratchButton");
  // The clear image gives the button a surface over the full ticket without hiding what is
  // beneath.
  ui.AddImage(scratchArea, "", Palette::Clear);
  scratchArea.AddComponent<Button>().AddListener([&gm] { gm.OnClickedScratchButton(); });
  return lottery;
}

void TicketBuilder::RaiseScratchButton(Lottery& lottery) {
  // The lookup goes by name, so the string must match the one used in Build; if nothing is found,
  // the order stays as it is.
  if (GameObject* area = lottery.GetGameObject().Find("ScratchButton")) area->SetAsLastSibling();
}
