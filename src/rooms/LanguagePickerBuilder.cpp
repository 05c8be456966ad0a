#include "rooms/LanguagePickerBuilder.h"

#include <string_view>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "presentation/LanguageControl.h"
#include "presentation/LanguageUI.h"
#include "presentation/TextSetting.h"
#include "rooms/UiBuilder.h"

namespace {

constexpr Color kInk{0x34 / 255.0f, 0x3A / 255.0f, 0x40 / 255.0f, 1};
constexpr Color kOrangeDeep{0xF7 / 255.0f, 0x67 / 255.0f, 0x07 / 255.0f, 1};
constexpr Color kCreamShade{0xE2 / 255.0f, 0xC9 / 255.0f, 0xA4 / 255.0f, 1};

struct LanguageLook {
  std::string_view id;
  std::string_view name;  // in the language itself, so a player who can read nothing else finds it
  std::string_view font;
  std::string_view badge;
};

constexpr LanguageLook kLooks[] = {
    {"English", "English", "DejaVuSans-Bold", "UI/Language_English"},
    {"Korean", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", "NanumGothicBold", "UI/Language_Korean"},  // 한국어
};

LanguageLook LookOf(const std::string& id) {
  for (const LanguageLook& look : kLooks)
    if (look.id == id) return look;
  return {id, id, "DejaVuSans-Bold", "UI/Language_Other"};
}

}  // namespace

void LanguagePickerBuilder::Build(UiBuilder& ui, GameObject& buttonParent, GameObject& canvas, LanguageControl& language,
                                  const std::vector<std::string>& languageIds) {
  GameObject& pickerObj = ui.Rect(canvas, "LanguageUI", {0, 0}, {720, 1280});
  LanguageUI& picker = pickerObj.AddComponent<LanguageUI>();
  picker.LC = &language;

  Button& open = ui.MakeButton(buttonParent, "ShowPanel", {-70, -230}, {96, 96}, "UI/Language_English", "", {1, 1});
  open.AddListener([&picker] { picker.ShowPanel(); });
  picker.img_Language = open.GetGameObject().GetComponent<Image>();

  // The panel: a dim backdrop that keeps taps off the game, and the card.
  GameObject& panel = ui.Fill(pickerObj, "panel_LanguageUI");
  ui.AddImage(panel, "", {0, 0, 0, 0.55f});
  picker.panel_LanguageUI = &panel;
  const float rows = static_cast<float>(languageIds.size());
  const float cardHeight = 330 + 110 * rows;
  GameObject& card = ui.Rect(panel, "Card", {0, 0}, {560, cardHeight});
  ui.AddImage(card, "UI/Panel");

  // The title card's labels: the game's motto with a soft shadow under it, and the line below.
  // They are filled on the picker's first frame, shown or not.
  TextSetting& titles = pickerObj.AddComponent<TextSetting>();
  titles.LC = &language;
  GameObject& shadow = ui.Rect(card, "T2", {0, -72}, {500, 64}, {0.5f, 1});
  titles.T2 = &ui.AddText(shadow, "", 40, kCreamShade);
  GameObject& title = ui.Rect(card, "T0", {-2, -68}, {500, 64}, {0.5f, 1});
  titles.T0 = &ui.AddText(title, "", 40, kOrangeDeep);
  GameObject& line = ui.Rect(card, "T1", {0, -128}, {480, 44}, {0.5f, 1});
  titles.T1 = &ui.AddText(line, "", 24, kInk, "DejaVuSans");
  for (Text* t : {titles.T0, titles.T1, titles.T2}) {
    t->SetBestFit(true);
    t->SetBestFitMaxSize(t->FontSize());
  }

  ToggleGroup& group = card.AddComponent<ToggleGroup>();
  for (size_t i = 0; i < languageIds.size(); ++i) {
    const LanguageLook look = LookOf(languageIds[i]);
    picker.img_List.emplace_back(look.badge);
    GameObject& row = ui.Rect(card, "Button_List[" + std::to_string(i) + "]", {0, -210 - 110 * static_cast<float>(i)},
                              {440, 96}, {0.5f, 1});
    ui.AddImage(row, "UI/Button_Grey");
    Toggle& toggle = row.AddComponent<Toggle>();
    toggle.SetGroup(&group);
    GameObject& badge = ui.Rect(row, "Badge", {52, 0}, {72, 72}, {0, 0.5f});
    ui.AddImage(badge, std::string(look.badge)).SetRaycastTarget(false);
    GameObject& name = ui.Rect(row, "Label", {30, 0}, {240, 60});
    ui.AddText(name, std::string(look.name), 32, kInk, std::string(look.font));
    GameObject& check = ui.Rect(row, "Checkmark", {-46, 0}, {56, 56}, {1, 0.5f});
    ui.AddImage(check, "UI/Check").SetRaycastTarget(false);
    check.SetActive(false);
    const int index = static_cast<int>(i);
    toggle.AddListener([&picker, &check, index](bool on) {
      check.SetActive(on);
      if (on) picker.toggleLanguage(index);
    });
    picker.Button_List.push_back(&toggle);
  }

  Button& confirm = ui.MakeButton(card, "SelectedLanguage", {0, 80}, {240, 88}, "UI/Button_Mint", "OK", {0.5f, 0});
  confirm.AddListener([&picker] { picker.SelectedLanguage(); });
  Button& close = ui.MakeButton(card, "HidePanel", {-20, -20}, {64, 64}, "UI/Icon_Close", "", {1, 1});
  close.AddListener([&picker] { picker.HidePanel(); });
  panel.SetActive(false);
}
