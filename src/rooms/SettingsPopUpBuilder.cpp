/*
 * Assembles one pop-up card that carries two faces, free coins and settings, plus a tap-blocking
 * cover and a credits panel, and wires their buttons to the view. Build creates the view first,
 * because the face functions store widget pointers in it and their listeners call back into it.
 * Both faces are laid over the same card and are not hidden here, so the view needs a handle on
 * what belongs to each. The pop-up, the cover and the credits end up inactive, and their order
 * among the dialogs is settled last, once the three exist.
 */
#include "rooms/SettingsPopUpBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "events/ADControl.h"
#include "events/FreeCoinBtn.h"
#include "events/PopUpView.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CreditViewControl.h"
#include "presentation/LanguageLabel.h"
#include "presentation/NoticeView.h"
#include "presentation/NoticeView_Reward.h"
#include "presentation/NoticeView_YorN.h"
#include "rooms/CaptionBuilder.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"

namespace {
// With this anchor y is measured from the parent's top edge, so rows further down the card have
// larger negative values.
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
// Both faces must fit this height: the lowest settings button is centred 705 below the top and is
// 80 high, so it ends at 745 and leaves 45 free.
constexpr Vec2 kCardSize{620, 790};

// A button whose word is a caption in the current language.
Button& CaptionButton(UiBuilder& ui, GameObject& parent, LanguageControl& language, ButtonDef def, const std::string& key) {
  // The blank is only a placeholder, as the word comes from the key. The button's Text child is
  // used below without a check, so AddButton has to have made one. The definition is a copy, so
  // the caller's stays unchanged.
  def.label = " ";
  Button& b = ui.AddButton(parent, def);
  Text* word = b.GetGameObject().GetComponentInChildren<Text>(true);
  LanguageLabel& l = word->GetGameObject().AddComponent<LanguageLabel>();
  l._LanguageControl = &language;
  l._Text_Label = word;
  l._Str_Key = key;
  return b;
}

// A decorative picture that lets taps through: with raycasts off, an icon or mark lying on a
// button does not take the tap from it.
Image& Picture(UiBuilder& ui, GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos, Vec2 size,
               Vec2 anchor = {0.5f, 0.5f}) {
  Image& img = ui.AddImage(ui.Rect(parent, name, pos, size, anchor), sprite);
  img.SetPreserveAspect(true);
  img.SetRaycastTarget(false);
  return img;
}

// Fills the free-coin face. A widget with no field of its own in the view goes into
// _Arr_FreeCoinExtra; without a handle there the view could not tell it from the settings widgets
// sharing the card.
void BuildFreeCoinFace(UiBuilder& ui, GameObject& card, LanguageControl& language, PopUpView& view) {
  // The coins at the top: a tap on them only sounds.
  view._Btn_FreeCoin = &ui.AddButton(card, {.name = "_Btn_FreeCoin", .pos = {0, -185}, .size = {150, 150}, .anchor = kTop,
                                            .sprite = "UI/Icon_Coin"});
  // The capture refers to the view itself, not to this function's parameter, so it stays valid
  // after the return. The view sits on the root above the card.
  view._Btn_FreeCoin->AddListener([&view] { view.OnClicked_FreeCoin(); });
  view._Arr_FreeCoinExtra.push_back(&CaptionBuilder::Add(ui, card, language, "FREE_AD",
          {.name = "_Text_FreeAD", .pos = {0, -310}, .size = {540, 80}, .anchor = kTop, .fontSize = 30,
           .bestFit = true, .lineSpacing = 1.1f}).GetGameObject());

  view._Btn_WatchAD = &ui.AddButton(card, {.name = "_Btn_WatchAD", .pos = {0, -420}, .size = {420, 100}, .anchor = kTop,
                                           .sprite = "UI/Button_Orange"});
  view._Btn_WatchAD->AddListener([&view] { view.OnClicked_WatchAD(); });
  GameObject& watch = view._Btn_WatchAD->GetGameObject();
  Picture(ui, watch, "Video", "UI/Icon_Video", {52, 0}, {60, 60}, {0, 0.5f});
  // Shifted 35 right of centre to clear the icon: on the 420-wide button the label spans 100 to
  // 390, while the icon ends at 82.
  view._Text_ADReward = &ui.AddLabel(watch, {.name = "_Text_ADReward", .pos = {35, 0}, .size = {290, 70}, .fontSize = 40,
                                             .color = Palette::White, .singleLine = true});
  // Shares its rectangle with the reward label above, so the two are readable only one at a time;
  // neither is hidden here.
  view._Text_ADRemainTime = &ui.AddLabel(watch, {.name = "_Text_ADRemainTime", .pos = {35, 0}, .size = {290, 70},
                                                 .fontSize = 38, .color = Palette::White, .singleLine = true});

  view._Arr_FreeCoinExtra.push_back(&CaptionBuilder::Add(ui, card, language, "FREE_REVIEW",
          {.name = "_Text_FreeReview", .pos = {0, -545}, .size = {540, 80}, .anchor = kTop, .fontSize = 30,
           .bestFit = true, .lineSpacing = 1.1f}).GetGameObject());
  view._Btn_Review = &ui.AddButton(card, {.name = "_Btn_Review", .pos = {0, -655}, .size = {420, 100}, .anchor = kTop,
                                          .sprite = "UI/Button_Mint"});
  view._Btn_Review->AddListener([&view] { view.OnClicked_Review(); });
  GameObject& review = view._Btn_Review->GetGameObject();
  Picture(ui, review, "Star", "UI/Icon_Star", {52, 0}, {60, 60}, {0, 0.5f});
  view._Text_ReviewReward = &ui.AddLabel(review, {.name = "_Text_ReviewReward", .pos = {35, 0}, .size = {290, 70},
                                                  .fontSize = 40, .color = Palette::White, .singleLine = true});
}

// One switch row: the caption on the left, the switch on the right with its "on" mark over it.
Button& Switch(UiBuilder& ui, GameObject& card, LanguageControl& language, const std::string& name, const std::string& key,
               float y, Image*& on) {
  // BuildSettingFace finds this caption again by its name, so the "_Caption" suffix must match the
  // list there. Centred at -95 and 330 wide, it ends at x 70, and the switch begins at 120.
  Text& caption = CaptionBuilder::Add(ui, card, language, key,
                          {.name = name + "_Caption", .pos = {-95, y}, .size = {330, 64}, .anchor = kTop, .fontSize = 32,
                           .alignment = TextAnchor::MiddleLeft, .singleLine = true});
  (void)caption;
  Button& b = ui.AddButton(card, {.name = name, .pos = {180, y}, .size = {120, 64}, .anchor = kTop,
                                  .sprite = "UI/Switch_Off"});
  // The button itself keeps the "off" sprite. The mark has the same 120 by 64 size and covers it,
  // so showing or hiding this one image flips the switch. It is handed back through the reference,
  // straight into the view's field.
  on = &Picture(ui, b.GetGameObject(), "ON", "UI/Switch_On", {0, 0}, {120, 64});
  return b;
}

// Fills the settings face: three switch rows 85 apart, then button rows 95 apart. At 80 high, the
// buttons leave 15 between rows.
void BuildSettingFace(UiBuilder& ui, GameObject& card, LanguageControl& language, PopUpView& view) {
  view._Btn_Noti = &Switch(ui, card, language, "_Btn_Noti", "SET_NOTI", -140, view._Image_Noti_ON);
  view._Btn_Noti->AddListener([&view] { view.OnClicked_Noti(); });
  view._Btn_BGM = &Switch(ui, card, language, "_Btn_BGM", "SET_BGM", -225, view._Image_BGM_ON);
  view._Btn_BGM->AddListener([&view] { view.OnClicked_BGM(); });
  view._Btn_SFX = &Switch(ui, card, language, "_Btn_SFX", "SET_SFX", -310, view._Image_SFX_ON);
  view._Btn_SFX->AddListener([&view] { view.OnClicked_SFX(); });
  // The three captions belong to the settings face as well.
  for (const char* name : {"_Btn_Noti_Caption", "_Btn_BGM_Caption", "_Btn_SFX_Caption"})
    view._Arr_SettingExtra.push_back(card.Find(name));

  // Two columns of buttons, the reset alone at the bottom.
  const Vec2 size{260, 80};
  // The columns stand at x -140 and 140, which leaves 20 between buttons 260 wide.
  auto add = [&](const char* name, const char* key, float x, float y, const char* sprite) -> Button& {
    return CaptionButton(ui, card, language,
                         {.name = name, .pos = {x, y}, .size = size, .anchor = kTop, .sprite = sprite, .labelSize = 28},
                         key);
  };
  view._Btn_MoreGames = &add("_Btn_MoreGames", "SET_MORE", -140, -420, "UI/Button_Sky");
  view._Btn_MoreGames->AddListener([&view] { view.OnClicked_MoreGames(); });
  view._Btn_Rank = &add("_Btn_Rank", "SET_RANK", 140, -420, "UI/Button_Sky");
  view._Btn_Rank->AddListener([&view] { view.OnClicked_Rank(); });
  Button& achievements = add("AchievementButton", "SET_ACH", -140, -515, "UI/Button_Sky");
  achievements.AddListener([&view] { view.OnClicked_Achievement(); });
  // This button has no field in the view, so it joins the face through the extra list, as the
  // captions do.
  view._Arr_SettingExtra.push_back(&achievements.GetGameObject());
  view._Btn_Credit = &add("_Btn_Credit", "SET_CREDIT", 140, -515, "UI/Button_Sky");
  view._Btn_Credit->AddListener([&view] { view.OnClicked_Credit(); });
  view._Btn_CloudSave = &add("_Btn_CloudSave", "SET_SAVE", -140, -610, "UI/Button_Mint");
  view._Btn_CloudSave->AddListener([&view] { view.OnClicked_Save(); });
  view._Btn_CloudLoad = &add("_Btn_CloudLoad", "SET_LOAD", 140, -610, "UI/Button_Mint");
  view._Btn_CloudLoad->AddListener([&view] { view.OnClicked_Load(); });
  view._Btn_Reset = &add("_Btn_Reset", "SET_RESET", 0, -705, "UI/Button_Orange");
  view._Btn_Reset->AddListener([&view] { view.OnClicked_Reset(); });
}

// Builds the credits as a sibling of the pop-up rather than a child, so it has its own dim
// backdrop and its own place in the dialogs' order. It is returned inactive.
GameObject& BuildCredits(UiBuilder& ui, GameObject& dialogs, LanguageControl& language) {
  GameObject& root = ui.Fill(dialogs, "CreditView");
  ui.AddImage(root, "", Palette::Dim);
  CreditViewControl& control = root.AddComponent<CreditViewControl>();
  GameObject& card = ui.Rect(root, "Card", {0, 30}, {580, 640});
  ui.AddImage(card, "UI/Panel");
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {440, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  CaptionBuilder::Add(ui, ribbon, language, "CREDIT_T",
          {.name = "_Text_Title", .pos = {0, 3}, .size = {390, 56}, .fontSize = 34, .color = Palette::White,
           .singleLine = true});
  CaptionBuilder::Add(ui, card, language, "CREDIT_D",
          {.name = "_Text_Credits", .pos = {0, 20}, .size = {500, 400}, .fontSize = 28, .bestFit = true,
           .lineSpacing = 1.25f});
  ui.AddButton(card, {.name = "CloseButton", .pos = {0, 80}, .size = {220, 84}, .anchor = kBottom,
                      .sprite = "UI/Button_Mint", .label = "OK"})
      .AddListener([&control] { control.ButtonAction_CloseView(); });
  root.SetActive(false);
  return root;
}
}  // namespace

PopUpView& SettingsPopUpBuilder::Build(UiBuilder& ui, GameObject& dialogs, GameObject& topBar, GameManager& gm,
                                       LanguageControl& language, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  // May be null: the ordering step further down is then skipped, and the view holds no
  // confirmation.
  NoticeView_YorN* yesNo = room.Instance<NoticeView_YorN>();

  GameObject& root = ui.Fill(dialogs, "PopUpView");
  ui.AddImage(root, "", Palette::Dim);
  PopUpView& view = root.AddComponent<PopUpView>();
  view.ApplyTuning(tuning.popUpView);
  view._GameManager = &gm;
  view._NoticeView_YorN = yesNo;
  view._ADControl = ADControl::Instance(room);
  // Taken once, at this moment, so the manager must already have its clock when Build runs.
  view._Clock = gm._Clock;
  view._NoticeView = room.Instance<NoticeView>();
  view._NoticeViewReward = room.Instance<NoticeView_Reward>();
  view._Sprite_Gem = "UI/Icon_Gem";
  // Index 0 is the free-coin frame and index 1 the settings frame; the card starts with the first.
  view._Arr_FrameSprite = {"UI/Frame_FreeCoin", "UI/Frame_Setting"};

  GameObject& card = ui.Rect(root, "_Image_Frame", {0, 20}, kCardSize);
  view._Image_Frame = &ui.AddImage(card, view._Arr_FrameSprite[0]);
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {440, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  // A plain label without a language key, since the two faces share this one title; its text is
  // not set here.
  view._Text_Title = &ui.AddLabel(ribbon, {.name = "_Text_Title", .pos = {0, 3}, .size = {390, 56}, .fontSize = 34,
                                           .color = Palette::White, .singleLine = true});
  ui.AddButton(card, {.name = "CloseButton", .pos = {-28, -28}, .size = {72, 72}, .anchor = {1, 1},
                      .sprite = "UI/Icon_Close"})
      .AddListener([&view] { view.OnClicked_Close(); });
  BuildFreeCoinFace(ui, card, language, view);
  BuildSettingFace(ui, card, language, view);
  root.SetActive(false);

  // Over the pop-up while a review is decided; nothing shows through it, it only takes taps.
  GameObject& cover = ui.Fill(dialogs, "_Cover");
  // A fully transparent image is still something a tap can hit, which an object without an image
  // would not be.
  ui.AddImage(cover, "", Palette::Clear);
  cover.SetActive(false);
  view._Cover = &cover;
  view.CreditView = &BuildCredits(ui, dialogs, language);

  // Under the confirmation and the notices, which answer what is tapped in the pop-up.
  if (yesNo) {
    // Read once, before anything moves. If the confirmation is at 3, the pop-up goes to 3, the
    // cover to 4 and the credits to 5, pushing the confirmation to 6. Later siblings draw on top,
    // so the cover lies over the pop-up and the confirmation over all three. This relies on the
    // confirmation being a child of the same dialogs object.
    const int at = yesNo->GetGameObject().SiblingIndex();
    root.SetSiblingIndex(at);
    cover.SetSiblingIndex(at + 1);
    view.CreditView->SetSiblingIndex(at + 2);
  }
  gm._PopUpView = &view;

  // The main screen's free-coin button wiggles while a video is ready.
  if (GameObject* add = topBar.Find("AddCoinButton")) {
    // A top bar without this button is accepted and simply gets no wiggle. The behaviour and its
    // animator go on the same object, and the behaviour is given the pointer to the animator.
    FreeCoinBtn& button = add->AddComponent<FreeCoinBtn>();
    button._Clock = gm._Clock;
    button._Animator = &add->AddComponent<Animator>(RoomAssets::Controller(room, "free_coin"));
  }
  return view;
}
