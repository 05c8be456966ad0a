/*
 * Lays out the task strip and the tutorial pages and wires them to the components that run them.
 * Build links a TaskControl, its TaskView and the game manager through raw pointers, so each can
 * reach the others as soon as it returns. BuildTutorial hands its view only to the game manager.
 * Both end by switching their visible part off, which leaves showing it to other code.
 */
#include "rooms/TaskBuilder.h"

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "events/TaskControl.h"
#include "events/TaskView.h"
#include "events/TutorialView.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"

namespace {
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};
}  // namespace

void TaskBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  // The control gets a room object of its own, outside the canvas, so switching the panel off
  // leaves it active.
  TaskControl& control = room.CreateObject("TaskControl").AddComponent<TaskControl>();
  control.ApplyTuning(tuning.taskControl);
  control._GameManager = &gm;
  gm._TaskControl = &control;

  // The strip sits on the floor just above the tab buttons, clear of the ticket and the
  // friends' seats; the panel inside it is what the animation slides and folds.
  GameObject& root = ui.Rect(canvas, "TaskView", {0, 126}, {700, 92}, kBottom);
  TaskView& view = root.AddComponent<TaskView>();
  // The animator and the view sit on the root, which stays active; only the panel under it is
  // switched off below.
  view._Animator = &root.AddComponent<Animator>(RoomAssets::Controller(room, "task_view"));
  view._GameManager = &gm;
  view._TaskControl = &control;
  view._Sprite_Gem = "UI/Icon_Gem";
  view._Sprite_Coin = "UI/Icon_Coin";
  control._TaskView = &view;

  GameObject& panel = ui.Fill(root, "Panel");
  ui.AddImage(panel, "UI/Panel");
  view._Text_Title = &ui.AddLabel(panel, {.name = "_Text_Title", .pos = {22, 18}, .size = {400, 36}, .anchor = kLeft,
                                          .pivot = kLeft, .fontSize = 26, .alignment = TextAnchor::MiddleLeft,
                                          .bestFit = true, .bestFitMinSize = 14, .singleLine = true});
  // Measured from the panel's middle, the title covers 0 to 36 and this row -31 to -1, so the two
  // lines never overlap.
  view._Text_Count = &ui.AddLabel(panel, {.name = "_Text_Count", .pos = {22, -16}, .size = {400, 30}, .anchor = kLeft,
                                          .pivot = kLeft, .fontSize = 24, .color = Palette::InkSoft,
                                          .alignment = TextAnchor::MiddleLeft, .bestFit = true, .bestFitMinSize = 14,
                                          .singleLine = true});
  // No label is given, so AddButton creates no text child; the icon and the reward text added
  // below take its place.
  Button& reward = ui.AddButton(panel, {.name = "_Btn_Reward", .pos = {-138, 0}, .size = {252, 62}, .anchor = kRight,
                                        .sprite = "UI/Button_Orange"});
  // The capture refers to the component itself, not to the local name, so it outlasts this call
  // but needs the view to live as long as the button.
  reward.AddListener([&view] { view.GetReward(); });
  reward.SetInteractable(false);
  view._Btn_Reward = &reward;
  // Centred at 32 and 42 wide, the icon ends at 53, just short of the reward text that starts at
  // 58.
  GameObject& icon = ui.Rect(reward.GetGameObject(), "_Image_RewardIcon", {32, 0}, {42, 42}, kLeft);
  view._Image_RewardIcon = &ui.AddImage(icon, "UI/Icon_Gem");
  view._Image_RewardIcon->SetRaycastTarget(false);
  view._Text_Reward = &ui.AddLabel(reward.GetGameObject(),
                                   {.name = "_Text_Reward", .pos = {58, 0}, .size = {184, 44}, .anchor = kLeft,
                                    .pivot = kLeft, .fontSize = 24, .color = Palette::White,
                                    .alignment = TextAnchor::MiddleCenter, .bestFit = true, .bestFitMinSize = 12,
                                    .singleLine = true});
  // An empty marker with the reward button's anchor and offset. As a child of the panel it moves
  // along with it, so the control can read the button's place without knowing the button.
  GameObject& coinPos = ui.Rect(panel, "_Rtr_CoinPos", {-138, 0}, {2, 2}, kRight);
  control._Rtr_CoinPos = coinPos.GetRectTransform();
  // Hidden until the first task slides in.
  panel.SetActive(false);
}

void TaskBuilder::BuildTutorial(UiBuilder& ui, GameObject& tutorialCanvas, GameManager& gm, LanguageControl& language,
                                const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  GameObject& root = ui.Fill(tutorialCanvas, "TutorialView");
  // The dim takes every tap: the game waits behind the pages.
  ui.AddImage(root, "", Palette::Dim);
  TutorialView& view = root.AddComponent<TutorialView>();
  view._Animator = &root.AddComponent<Animator>(RoomAssets::Controller(room, "tutorial"));
  view._LanguageControl = &language;
  view._Int_MaxIndex = tuning.tutorialView._Int_MaxIndex;
  GameObject& card = ui.Rect(root, "Card", {0, 40}, {600, 560});
  ui.AddImage(card, "UI/Panel");
  // Measured down from the card's top, the picture is centred at 100, the text at 310 (half of
  // 560, plus 30) and the button at 480 (560 less 80).
  GameObject& mascot = ui.Rect(card, "Picture", {0, -100}, {120, 120}, {0.5f, 1.0f});
  ui.AddImage(mascot, "UI/Icon_Coin").SetRaycastTarget(false);
  view._Text_Tutorial = &ui.AddLabel(card, {.name = "_Text_Tutorial", .pos = {0, -30}, .size = {520, 190},
                                            .fontSize = 32, .bestFit = true, .bestFitMinSize = 16, .lineSpacing = 1.15f});
  Button& next = ui.AddButton(card, {.name = "_Btn_Next", .pos = {0, 80}, .size = {240, 84}, .anchor = kBottom,
                                     .sprite = "UI/Button_Orange", .label = "\u25B6"});
  next.AddListener([&view] { view.OnClickedButton(); });
  view._Btn_Next = &next;
  // The whole root goes off here, not just the card, since the dim would otherwise block the game
  // from the start.
  root.SetActive(false);
  gm._TutorialView = &view;
}
