/*
 * Builds the badge button that opens the language picker, and the panel behind it with a toggle
 * row per language, an OK button and a close button. The position in `languageIds` ties everything
 * together: row i, its badge in img_List, its toggle in Button_List and the number given to
 * toggleLanguage all use it. A row's toggle only reports the choice to the picker; OK calls
 * SelectedLanguage and the cross calls HidePanel.
 */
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
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {

// The fields are views and own no text, so whatever they point at must outlive the look.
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

// An id missing from the table is shown under its own name with the general badge: "French" would
// read "French". In that case the result points into `id`, so pass a string that outlives it, as
// the loop below does, and not a temporary.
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

  Button& open = ui.AddButton(buttonParent, {.name = "ShowPanel", .pos = {-70, -230}, .size = {96, 96}, .anchor = {1, 1},
                                             .sprite = "UI/Language_English"});
  open.AddListener([&picker] { picker.ShowPanel(); });
  // The picker gets the opening button's own Image; the lookup relies on AddButton putting one on
  // the button's object.
  picker.img_Language = open.GetGameObject().GetComponent<Image>();

  // The panel: a dim backdrop that keeps taps off the game, and the card.
  GameObject& panel = ui.Fill(pickerObj, "panel_LanguageUI");
  ui.AddImage(panel, "", Palette::Dim);
  picker.panel_LanguageUI = &panel;
  const float rows = static_cast<float>(languageIds.size());
  // Two languages make a card 550 high. The rows step by 110, as the card grows, so the last row
  // stays 150 above the OK button's position for any number of languages: with two, 320 against
  // 470 from the top.
  const float cardHeight = 330 + 110 * rows;
  GameObject& card = ui.Rect(panel, "Card", {0, 0}, {560, cardHeight});
  ui.AddImage(card, "UI/Panel");

  // The title card's labels: the game's motto with a soft shadow under it, and the line below.
  // They are filled on the picker's first frame, shown or not.
  TextSetting& titles = pickerObj.AddComponent<TextSetting>();
  titles.LC = &language;
  // The shadow must be added before T0 to lie under it. Both share size and font size, and T0 sits
  // 2 to the left and 4 higher, so change them together.
  titles.T2 = &ui.AddLabel(card, {.name = "T2", .pos = {0, -72}, .size = {500, 64}, .anchor = {0.5f, 1}, .fontSize = 40,
                                   .color = Palette::CreamShade, .bestFit = true, .singleLine = true});
  titles.T0 = &ui.AddLabel(card, {.name = "T0", .pos = {-2, -68}, .size = {500, 64}, .anchor = {0.5f, 1}, .fontSize = 40,
                                   .color = Palette::OrangeDeep, .bestFit = true, .singleLine = true});
  titles.T1 = &ui.AddLabel(card, {.name = "T1", .pos = {0, -128}, .size = {480, 44}, .anchor = {0.5f, 1}, .fontSize = 24,
                                   .font = "DejaVuSans", .bestFit = true, .singleLine = true});

  ToggleGroup& group = card.AddComponent<ToggleGroup>();
  for (size_t i = 0; i < languageIds.size(); ++i) {
    const LanguageLook look = LookOf(languageIds[i]);
    picker.img_List.emplace_back(look.badge);
    GameObject& row = ui.Rect(card, "Button_List[" + std::to_string(i) + "]", {0, -210 - 110 * static_cast<float>(i)},
                              {440, 96}, {0.5f, 1});
    ui.AddImage(row, "UI/Button_Grey");
    Toggle& toggle = row.AddComponent<Toggle>();
    // The rows share one group, so that picking one language releases the one picked before.
    toggle.SetGroup(&group);
    GameObject& badge = ui.Rect(row, "Badge", {52, 0}, {72, 72}, {0, 0.5f});
    ui.AddImage(badge, std::string(look.badge)).SetRaycastTarget(false);
    ui.AddLabel(row, {.name = "Label", .pos = {30, 0}, .size = {240, 60}, .text = std::string(look.name), .fontSize = 32,
                      .font = std::string(look.font), .singleLine = true});
    GameObject& check = ui.Rect(row, "Checkmark", {-46, 0}, {56, 56}, {1, 0.5f});
    ui.AddImage(check, "UI/Check").SetRaycastTarget(false);
    check.SetActive(false);
    const int index = static_cast<int>(i);
    // `index` is copied because it ends with this pass of the loop; `picker` and `check` refer to
    // objects that the room keeps.
    toggle.AddListener([&picker, &check, index](bool on) {
      check.SetActive(on);
      // A row being switched off only loses its checkmark. Moving from row 0 to row 1 thus reports
      // 1 and never 0.
      if (on) picker.toggleLanguage(index);
    });
    picker.Button_List.push_back(&toggle);
  }

  Button& confirm = ui.AddButton(card, {.name = "SelectedLanguage", .pos = {0, 80}, .size = {240, 88}, .anchor = {0.5f, 0},
                                        .sprite = "UI/Button_Mint", .label = "OK"});
  confirm.AddListener([&picker] { picker.SelectedLanguage(); });
  Button& close = ui.AddButton(card, {.name = "HidePanel", .pos = {-20, -20}, .size = {64, 64}, .anchor = {1, 1},
                                      .sprite = "UI/Icon_Close"});
  close.AddListener([&picker] { picker.HidePanel(); });
  // Only the panel is hidden. The picker's own object stays active, which lets the TextSetting on
  // it fill the titles while the panel is closed.
  panel.SetActive(false);
}
