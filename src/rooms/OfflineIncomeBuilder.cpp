/*
 * Creates the ADControl component, the pop-up with its two buttons and the coin button, then joins
 * them to the manager and the clock by plain pointers. The coin's tap goes to the clock, the
 * pop-up's taps to the view. gm._Clock is dereferenced here, so it must be set before Build runs.
 * When there is a notice, the pop-up takes its sibling index: with the notice at 2, the pop-up
 * lands at 2 and the notice moves up to 3.
 */
#include "rooms/OfflineIncomeBuilder.h"

#include "core/GameManager.h"
#include "events/ADControl.h"
#include "persistence/Clock.h"
#include "persistence/PopUpVIew_OffLineIncome.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/NoticeView.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {
constexpr Vec2 kBottom{0.5f, 0.0f};
// Offsets from this anchor start at the top edge, so a negative y goes down into the card.
constexpr Vec2 kTop{0.5f, 1.0f};

TextDef Label(const char* name, Vec2 pos, Vec2 size, int fontSize, Color color) {
  return {.name = name, .pos = pos, .size = size, .fontSize = fontSize, .color = color, .bestFit = true,
          .lineSpacing = 1.1f};
}
}  // namespace

void OfflineIncomeBuilder::Build(UiBuilder& ui, GameObject& canvas, GameObject& dialogs, GameManager& gm) {
  Room& room = ui.GetRoom();
  // Null when the room has no notice; the pointer is then handed on as null and the sibling step
  // is skipped.
  NoticeView* notice = room.Instance<NoticeView>();

  ADControl& ads = room.CreateObject("ADControl").AddComponent<ADControl>();
  ads._GameManager = &gm;
  ads._NoticeView = notice;

  // The pop-up: a dim over the screen and a card, as the other dialogs.
  GameObject& root = ui.Fill(dialogs, "PopUpVIew_OffLineIncome");
  ui.AddImage(root, "", Palette::Dim);
  GameObject& card = ui.Rect(root, "Card", {0, 30}, {600, 480});
  ui.AddImage(card, "UI/Panel");
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {460, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  TextDef title = Label("_Text_Title", {0, 3}, {410, 56}, 34, Palette::White);
  title.singleLine = true;
  PopUpVIew_OffLineIncome& view = root.AddComponent<PopUpVIew_OffLineIncome>();
  view._GameManager = &gm;
  view._AdControl = &ads;
  view._NoticeView = notice;
  view._Text_Title = &ui.AddLabel(ribbon, title);
  GameObject& coin = ui.Rect(card, "Coin", {0, -150}, {96, 96}, kTop);
  ui.AddImage(coin, "UI/Icon_Coin").SetRaycastTarget(false);
  view._Text_Description = &ui.AddLabel(card, Label("_Text_Description", {0, -10}, {520, 150}, 30, Palette::Ink));
  // The two buttons stand 270 apart and are 240 wide, which leaves a gap of 30. The label is a
  // single space, as the wording is not decided here; the view gets the text component instead.
  Button& no = ui.AddButton(card, {.name = "NoButton", .pos = {-135, 80}, .size = {240, 84}, .anchor = kBottom,
                                   .sprite = "UI/Button_Grey", .label = " "});
  no.AddListener([&view] { view.OnClicked_NoButton(); });
  view._Text_No = no.GetGameObject().GetComponentInChildren<Text>(true);
  Button& yes = ui.AddButton(card, {.name = "YesButton", .pos = {135, 80}, .size = {240, 84}, .anchor = kBottom,
                                    .sprite = "UI/Button_Orange", .label = " "});
  yes.AddListener([&view] { view.OnClicked_YesButton(); });
  view._Text_Yes = yes.GetGameObject().GetComponentInChildren<Text>(true);
  root.SetActive(false);
  // The no-network notice answers the pop-up's button, so it stays above.
  if (notice) root.SetSiblingIndex(notice->GetGameObject().SiblingIndex());
  // The dispatcher and the view point at each other, so this link has to wait until both exist.
  ads._OffLineIncome = &view;
  gm._PupUpView_OffLine = &view;

  // The button that shows while income waits: a coin on the right, below the top bar.
  Clock& clock = *gm._Clock;
  Button& offer = ui.AddButton(canvas, {.name = "_Btn_OfflineIncome", .pos = {-64, -418}, .size = {88, 88},
                                        .anchor = {1, 1}, .sprite = "UI/Icon_Coin"});
  offer.AddListener([&clock] { clock.OnClick_BtnOfflineIncome(); });
  offer.GetGameObject().SetActive(false);
  clock._GameManager = &gm;
  clock._Btn_OfflineIncome = &offer;
  clock._PopupView = &view;
}
