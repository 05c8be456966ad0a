/*
 * Builds the lucky cat in two parts: a reward pop-up on the dialog canvas and a walking cat in the
 * world. The pop-up comes first, because both the cat and the video dispatcher store a pointer to
 * it. The notice and the dispatcher are looked up in the room and may be null, in which case the
 * steps that touch them are skipped. Numbers and pictures come from the room's tuning, while the
 * events come from the game records.
 */
#include "rooms/LuckyCatBuilder.h"

#include "core/GameManager.h"
#include "core/GameRecords.h"
#include "core/RoomTuning.h"
#include "events/ADControl.h"
#include "events/LuckyCat.h"
#include "events/PopUpView_LuckyCat.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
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
constexpr Vec2 kTop{0.5f, 1.0f};
// In front of the avatar and the friends: a visitor is meant to be seen and caught.
constexpr int kSortingOrder = 14;
// The tap area: the body standing on its feet, a little wider than the art's middle.
constexpr Vec2 kTapSize{1.7f, 1.5f};
// The box's centre, measured from the sprite object's origin. A height of 1.5 around 0.65 reaches
// from -0.1 to 1.4, and the width of 1.7 gives 0.85 to each side.
constexpr Vec2 kTapOffset{0.0f, 0.65f};

// Shared text settings for the pop-up. Best fit is on by default here, and callers change single
// fields of the returned copy before they add the label.
TextDef Label(const char* name, Vec2 pos, Vec2 size, int fontSize, Color color) {
  return {.name = name, .pos = pos, .size = size, .fontSize = fontSize, .color = color, .bestFit = true,
          .lineSpacing = 1.1f};
}

PopUpView_LuckyCat& BuildPopUp(UiBuilder& ui, GameObject& dialogs, GameManager& gm, GameRecords& records,
                              const RoomTuning& tuning, ADControl* ads, NoticeView* notice) {
  GameObject& root = ui.Fill(dialogs, "PopUpView_LuckyCat");
  ui.AddImage(root, "", Palette::Dim);
  GameObject& card = ui.Rect(root, "Card", {0, 30}, {620, 560});
  ui.AddImage(card, "UI/Panel");
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {500, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  TextDef title = Label("_Text_Title", {0, 3}, {450, 56}, 32, Palette::White);
  title.singleLine = true;
  // Added before the labels and buttons, because it keeps their pointers and receives their taps.
  PopUpView_LuckyCat& view = root.AddComponent<PopUpView_LuckyCat>();
  view._GameManager = &gm;
  view._AdControl = ads;
  view._NoticeView = notice;
  view._Float_TextAnimDuration = tuning.luckyCat._Float_TextAnimDuration;
  // The records are shared by every room, unlike the typing duration above, which each room tunes
  // for itself.
  view._Arr_LuckyCatEventInfo = records._Arr_LuckyCatEventInfo;
  view._Text_Title = &ui.AddLabel(ribbon, title);
  GameObject& picture = ui.Rect(card, "Picture", {0, -150}, {160, 128}, kTop);
  Image& look = ui.AddImage(picture, tuning.luckyCat._Sprite_Idle);
  look.SetPreserveAspect(true);
  look.SetRaycastTarget(false);
  // The text types itself out from the top left, so the lines already shown stay put.
  TextDef description = Label("_Text_Description", {0, -56}, {540, 168}, 28, Palette::Ink);
  description.alignment = TextAnchor::UpperCenter;
  // Best fit would choose a new size as the text grows, so the lines would shift while they are
  // being typed.
  description.bestFit = false;
  view._Text_Description = &ui.AddLabel(card, description);
  Button& no = ui.AddButton(card, {.name = "NoButton", .pos = {-140, 76}, .size = {250, 84}, .anchor = kBottom,
                                   .sprite = "UI/Button_Grey", .label = " "});
  no.AddListener([&view] { view.OnClicked_NoButton(); });
  // The caption is the Text found under the button. If none were found, the null would surface in
  // RequiredReferences, which needs both captions.
  view._Text_No = no.GetGameObject().GetComponentInChildren<Text>(true);
  Button& yes = ui.AddButton(card, {.name = "YesButton", .pos = {140, 76}, .size = {250, 84}, .anchor = kBottom,
                                    .sprite = "UI/Button_Orange", .label = " "});
  yes.AddListener([&view] { view.OnClicked_YesButton(); });
  view._Text_Yes = yes.GetGameObject().GetComponentInChildren<Text>(true);
  root.SetActive(false);
  // The no-network notice answers the pop-up's button, so it stays above.
  if (notice) root.SetSiblingIndex(notice->GetGameObject().SiblingIndex());
  return view;
}
}  // namespace

void LuckyCatBuilder::Build(UiBuilder& ui, GameObject& dialogs, GameManager& gm, GameRecords& records,
                            SoundControl& sound, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  NoticeView* notice = room.Instance<NoticeView>();
  ADControl* ads = room.Instance<ADControl>();
  PopUpView_LuckyCat& view = BuildPopUp(ui, dialogs, gm, records, tuning, ads, notice);
  if (ads) ads->_LuckCat = &view;

  GameObject& obj = room.CreateObject("LuckyCat");
  // Starts beyond the right end of the walk: with a limit of 4 and a margin of 1, for instance, x
  // would be 5.
  obj.GetTransform().SetLocalPosition({tuning.luckyCat._Float_MaxPos_X + tuning.luckyCat._Float_OffScreenMargin,
                                       tuning.luckyCat._Float_Pos_Y});
  LuckyCat& cat = obj.AddComponent<LuckyCat>();
  Rigidbody2D& body = obj.AddComponent<Rigidbody2D>();
  // A kinematic body moves only as code tells it, so gravity and contacts do not disturb the walk.
  body.SetType(Rigidbody2D::BodyType::Kinematic);
  // Picture and tap area share a child object, so both can be switched off together while the
  // LuckyCat component on the parent stays active.
  GameObject& spriteObj = room.CreateObject("_Sprite", &obj);
  SpriteRenderer& sprite = spriteObj.AddComponent<SpriteRenderer>();
  sprite.SetSprite(tuning.luckyCat._Sprite_Idle);
  sprite.SetSortingOrder(kSortingOrder);
  BoxCollider2D& tapArea = spriteObj.AddComponent<BoxCollider2D>(kTapSize);
  tapArea.SetOffset(kTapOffset);
  // A trigger can be hit by a tap query without pushing other bodies.
  tapArea.SetIsTrigger(true);
  spriteObj.SetActive(false);
  cat.ApplyTuning(tuning.luckyCat);
  cat._NoticeView = notice;
  cat._SoundControl = &sound;
  // Copied from the game manager, so the clock has to be set there before this builder runs.
  cat._Clock = gm._Clock;
  cat._Rigidbody = &body;
  cat._Collider = &tapArea;
  cat._Sprite = &sprite;
  cat._PopUpView = &view;
}
