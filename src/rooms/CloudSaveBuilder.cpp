/*
 * Puts the save and cloud components into the room and builds the two screens they use. Build
 * creates the components; BuildScreens later looks two of them up and gives each a pointer to its
 * screen, the loading panel or the services card. Build must therefore run first, or those links
 * are not made. Both screens start hidden.
 */
#include "rooms/CloudSaveBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "persistence/JsonManager.h"
#include "persistence/PVS.h"
#include "persistence/ServicesPanel.h"
#include "persistence/SocialControl.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {
constexpr int kRows = 5;
}

void CloudSaveBuilder::Build(Room& room, GameManager& gm) {
  room.CreateObject("PVS").AddComponent<PVS>();
  room.CreateObject("JsonManager").AddComponent<JsonManager>().GM = &gm;
  room.CreateObject("SocialControl").AddComponent<SocialControl>();
}

void CloudSaveBuilder::BuildScreens(UiBuilder& ui, GameObject& canvas) {
  Room& room = ui.GetRoom();
  // Either lookup may give null. The screens are built all the same, and only the link to the
  // absent component is left out.
  PVS* pvs = PVS::Instance(room);
  SocialControl* social = SocialControl::Instance(room);

  // The loading panel: the screen dims and takes every tap while a cloud step runs.
  GameObject& loading = ui.Fill(canvas, "Panel_Loading");
  ui.AddImage(loading, "", Palette::Dim);
  GameObject& card = ui.Rect(loading, "Card", {0, 0}, {360, 150});
  ui.AddImage(card, "UI/Panel");
  ui.AddLabel(card, {.name = "_Text_Loading", .size = {300, 60}, .text = "Loading...", .fontSize = 36,
                     .color = Palette::Ink, .singleLine = true});
  loading.SetActive(false);
  // PVS gets the full-screen parent, not the card, so switching it on or off takes the dimming
  // along with the text.
  if (pvs) pvs->Panel_Loading = &loading;

  // One card for the achievements, the ranking and the saved-game picker.
  GameObject& root = ui.Fill(canvas, "ServicesPanel");
  ui.AddImage(root, "", Palette::Dim);
  ServicesPanel& panel = root.AddComponent<ServicesPanel>();
  GameObject& sheet = ui.Rect(root, "Card", {0, 20}, {640, 640});
  ui.AddImage(sheet, "UI/Panel");
  GameObject& ribbon = ui.Rect(sheet, "Ribbon", {0, -6}, {500, 84}, {0.5f, 1.0f});
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  panel._Text_Title = &ui.AddLabel(ribbon, {.name = "_Text_Title", .pos = {0, 3}, .size = {450, 56}, .fontSize = 34,
                                            .color = Palette::White, .singleLine = true});
  for (int i = 0; i < kRows; ++i) {
    // Rows hang from the card's top edge, from -130 for row 0 down to -450 for row 4, whose lower
    // edge is at -482. The OK button's top edge lies at -528 on the 640-high card, so a sixth row
    // at -530 would run into it.
    const float y = -130.0f - 80.0f * static_cast<float>(i);
    const std::string n = std::to_string(i);
    panel._Arr_Text_Row.push_back(&ui.AddLabel(
        sheet, {.name = "_Arr_Text_Row[" + n + "]", .pos = {-40, y}, .size = {480, 64}, .anchor = {0.5f, 1.0f},
                .fontSize = 26, .color = Palette::Ink, .alignment = TextAnchor::MiddleLeft, .singleLine = true}));
    Button& del = ui.AddButton(sheet, {.name = "_Arr_Btn_Delete[" + n + "]", .pos = {245, y}, .size = {100, 56},
                                       .anchor = {0.5f, 1.0f}, .sprite = "UI/Button_Grey", .label = "DELETE",
                                       .labelSize = 18});
    // The row number is copied because the loop variable is gone by the time of a tap. It equals
    // the row's position in both panel lists, which are filled in the same order. The panel is
    // held by reference and must live as long as the button.
    del.AddListener([&panel, i] { panel.OnClicked_Delete(i); });
    del.GetGameObject().SetActive(false);
    panel._Arr_Btn_Delete.push_back(&del);
  }
  ui.AddButton(sheet, {.name = "CloseButton", .pos = {0, 70}, .size = {220, 84}, .anchor = {0.5f, 0.0f},
                       .sprite = "UI/Button_Mint", .label = "OK"})
      .AddListener([&panel] { panel.OnClicked_Close(); });
  root.SetActive(false);
  if (social) social->_ServicesPanel = &panel;
}
