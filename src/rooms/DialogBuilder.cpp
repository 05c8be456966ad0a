#include "rooms/DialogBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_Reward.h"
#include "presentation/NoticeView_YorN.h"
#include "presentation/PopControl.h"
#include "presentation/ToastControl.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"
#include "scratch/SoundControl.h"

namespace {

constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};

// A dialog's label: it shrinks to fit its rectangle, lines a little apart.
TextDef Label(const std::string& name, Vec2 pos, Vec2 size, int fontSize, Color color, Vec2 anchor = {0.5f, 0.5f}) {
  return {.name = name, .pos = pos, .size = size, .anchor = anchor, .fontSize = fontSize, .color = color, .bestFit = true,
          .lineSpacing = 1.1f};
}

// A dialog button, placed from the card's bottom edge; on the pop-up's small buttons the word is
// set smaller to stay inside the rounded face ("CANCEL").
Button& DialogButton(UiBuilder& ui, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                     const std::string& sprite, const std::string& label, int labelSize = 0) {
  return ui.AddButton(parent, {.name = name, .pos = pos, .size = size, .anchor = kBottom, .sprite = sprite,
                               .label = label, .labelSize = labelSize});
}

// A dialog: the dim over the whole screen (the object the controller sits on, hidden until
// shown) and the card in the middle with the title on a ribbon across its top edge.
struct DialogFrame {
  GameObject* root = nullptr;
  GameObject* card = nullptr;
  Text* title = nullptr;
};

DialogFrame Frame(UiBuilder& ui, GameObject& canvas, const std::string& name, const std::string& cardName, Vec2 cardSize,
                  const std::string& titleName) {
  DialogFrame f;
  f.root = &ui.Fill(canvas, name);
  ui.AddImage(*f.root, "", Palette::Dim);
  f.card = &ui.Rect(*f.root, cardName, {0, 30}, cardSize);
  ui.AddImage(*f.card, "UI/Panel");
  GameObject& ribbon = ui.Rect(*f.card, "Ribbon", {0, -6}, {cardSize.x - 140, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  TextDef title = Label(titleName, {0, 3}, {cardSize.x - 190, 56}, 34, Palette::White);
  title.singleLine = true;  // the ribbon holds one line
  f.title = &ui.AddLabel(ribbon, title);
  return f;
}

NoticeView& BuildNotice(UiBuilder& ui, GameObject& canvas, LanguageControl* language, SoundControl& sound) {
  DialogFrame f = Frame(ui, canvas, "NoticeView", "Card", {580, 420}, "_Text_Title");
  NoticeView& view = f.root->AddComponent<NoticeView>();
  view._LanguageControl = language;
  view._SoundControl = &sound;
  view._Text_Title = f.title;
  view._Text_Description = &ui.AddLabel(*f.card, Label("_Text_Description", {0, 10}, {500, 190}, 30, Palette::Ink));
  DialogButton(ui, *f.card, "OKButton", {0, 80}, {220, 84}, "UI/Button_Mint", "OK")
      .AddListener([&view] { view.OnClicked_OKButton(); });
  f.root->SetActive(false);
  return view;
}

NoticeView_Reward& BuildRewardNotice(UiBuilder& ui, GameObject& canvas, LanguageControl* language, SoundControl& sound) {
  DialogFrame f = Frame(ui, canvas, "NoticeView_Reward", "Card", {580, 520}, "_Text_Title");
  NoticeView_Reward& view = f.root->AddComponent<NoticeView_Reward>();
  view._LanguageControl = language;
  view._SoundControl = &sound;
  view._Text_Title = f.title;
  GameObject& icon = ui.Rect(*f.card, "_Image_Icon", {0, -150}, {120, 120}, kTop);
  view._Image_Icon = &ui.AddImage(icon, view._Sprite_Gem);
  view._Image_Icon->SetPreserveAspect(true);
  view._Image_Icon->SetRaycastTarget(false);
  view._Text_Description = &ui.AddLabel(*f.card, Label("_Text_Description", {0, -40}, {500, 110}, 36, Palette::OrangeDeep));
  DialogButton(ui, *f.card, "OKButton", {0, 80}, {220, 84}, "UI/Button_Mint", "OK")
      .AddListener([&view] { view.OnClicked_OKButton(); });
  f.root->SetActive(false);
  return view;
}

NoticeView_YorN& BuildYesNo(UiBuilder& ui, GameObject& canvas, GameManager& gm) {
  DialogFrame f = Frame(ui, canvas, "NoticeView_YorN", "Card", {580, 440}, "_Text_Title");
  NoticeView_YorN& view = f.root->AddComponent<NoticeView_YorN>();
  view._GameManager = &gm;
  view._Text_Title = f.title;
  view._Text_Desc = &ui.AddLabel(*f.card, Label("_Text_Desc", {0, 15}, {500, 200}, 30, Palette::Ink));
  DialogButton(ui, *f.card, "BtnYES", {-130, 80}, {220, 84}, "UI/Button_Mint", "YES")
      .AddListener([&view] { view.OnClicked_BtnYES(); });
  DialogButton(ui, *f.card, "BtnNO", {130, 80}, {220, 84}, "UI/Button_Grey", "NO")
      .AddListener([&view] { view.OnClicked_BtnNO(); });
  f.root->SetActive(false);
  return view;
}

PopControl& BuildPopUp(UiBuilder& ui, GameObject& canvas) {
  Room& room = ui.GetRoom();
  DialogFrame f = Frame(ui, canvas, "PopControl", "img_Background", {620, 480}, "text_Title");
  PopControl& pop = f.root->AddComponent<PopControl>();
  pop.anim = &f.root->AddComponent<Animator>(RoomAssets::Controller(room, "popup"));
  pop.img_Background = f.card->GetComponent<Image>();
  pop.text_Title = f.title;
  pop.text_Desc = &ui.AddLabel(*f.card, Label("text_Desc", {0, 15}, {540, 220}, 30, Palette::Ink));
  // Where each button ends up along the bottom depends on which of them a pop-up shows.
  pop.button_OK = &DialogButton(ui, *f.card, "button_OK", {0, 75}, {140, 76}, "UI/Button_Mint", "OK", 24);
  pop.button_AD = &DialogButton(ui, *f.card, "button_AD", {0, 75}, {140, 76}, "UI/Button_Orange", "AD", 24);
  pop.button_CANCEL = &DialogButton(ui, *f.card, "button_CANCEL", {0, 75}, {140, 76}, "UI/Button_Grey", "CANCEL", 24);
  pop.button_NEVER = &DialogButton(ui, *f.card, "button_NEVER", {0, 75}, {140, 76}, "UI/Button_Sky", "NEVER", 24);
  f.root->SetActive(false);
  return pop;
}

ToastControl& BuildToast(UiBuilder& ui, GameObject& canvas) {
  Room& room = ui.GetRoom();
  // Just under the fever gauge, between the spin button and the language badge. It never takes a tap.
  GameObject& obj = ui.Rect(canvas, "ToastControl", {0, -262}, {470, 108}, kTop);
  ToastControl& toast = obj.AddComponent<ToastControl>();
  toast.anim = &obj.AddComponent<Animator>(RoomAssets::Controller(room, "toast"));
  GameObject& card = ui.Fill(obj, "Card");
  Image& back = ui.AddImage(card, "UI/Toast_Back");
  back.SetRaycastTarget(false);
  back.SetAlpha(0);
  GameObject& icon = ui.Rect(card, "img_icon", {58, 0}, {76, 76}, {0, 0.5f});
  toast.img_icon = &ui.AddImage(icon, toast.icon);
  toast.img_icon->SetPreserveAspect(true);
  toast.img_icon->SetRaycastTarget(false);
  toast.img_icon->SetAlpha(0);
  // A toast is two lines, one each.
  TextDef title = Label("text_Title", {280, 20}, {330, 42}, 30, Palette::OrangeDeep, {0, 0.5f});
  TextDef desc = Label("text_Desc", {280, -21}, {330, 36}, 24, Palette::Ink, {0, 0.5f});
  title.singleLine = desc.singleLine = true;
  toast.text_Title = &ui.AddLabel(card, title);
  toast.text_Desc = &ui.AddLabel(card, desc);
  for (Text* t : {toast.text_Title, toast.text_Desc}) {
    t->SetAlignment(TextAnchor::MiddleLeft);
    t->SetAlpha(0);
  }
  return toast;
}

}  // namespace

void DialogBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, LanguageControl* language,
                          SoundControl& sound, GameObject* hud) {
  // Back to front: the pop-up, the confirmation it may ask for, and the notices above both,
  // since they answer what was tapped in them. Toasts show over everything and take no tap.
  BuildPopUp(ui, canvas);
  NoticeView_YorN& yesNo = BuildYesNo(ui, canvas, gm);
  // The plain notice is made before the reward notice (which is a notice too), so that finding
  // the room's NoticeView finds the plain one; it is still drawn above.
  NoticeView& notice = BuildNotice(ui, canvas, language, sound);
  BuildRewardNotice(ui, canvas, language, sound).GetGameObject().SetSiblingIndex(notice.GetGameObject().SiblingIndex());
  BuildToast(ui, canvas);

  // The quit button on the left asks first; it lies under every dialog, and among the room's
  // own buttons under the panels that cover them (the prize wheel, the item purchase). (The
  // reset is asked for from the settings.)
  Button& quit = ui.AddButton(hud ? *hud : canvas, {.name = "QuitButton", .pos = {52, -342}, .size = {64, 64}, .anchor = {0, 1},
                                      .sprite = "UI/Icon_Power"});
  quit.AddListener([&yesNo, &sound] {
    sound.PlayButtonSFX_OK();
    yesNo.InitWithIndex(2);
    yesNo.Show();
  });
  if (!hud) quit.GetGameObject().SetAsFirstSibling();
}
