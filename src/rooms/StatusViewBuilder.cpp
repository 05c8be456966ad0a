/*
 * Lays out five stat columns on a strip and five matching notes on a panel below it, and stores
 * each changeable label in a StatusView. The strip is itself the button, and a tap on it calls the
 * view. Names, colours, value fields and note fields are parallel arrays tied together by the
 * index k. The game manager gets the view once all is in place.
 */
#include "rooms/StatusViewBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"
#include "tabs/StatusView.h"

namespace {

constexpr Vec2 kTop{0.5f, 1.0f};
constexpr float kCellWidth = 70.0f;
// Five columns of 70 and 10 spare units make the strip 360 wide, which leaves 5 at each end.
constexpr Vec2 kStripSize{5 * kCellWidth + 10, 54};
constexpr Vec2 kDetailSize{560, 300};

}  // namespace

void StatusViewBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm) {
  // Under the fever gauge, above the ticket's top edge.
  GameObject& strip = ui.Rect(canvas, "StatusView", {0, -226}, kStripSize, kTop);
  ui.AddImage(strip, "UI/Panel");
  StatusView& view = strip.AddComponent<StatusView>();
  view._GameManager = &gm;
  Button& press = strip.AddComponent<Button>();
  press.AddListener([&view] { view.OnClicked_Status(); });

  // The order of the stats wherever the game lists them.
  const char* names[] = {"INT", "LUK", "MOOD", "POP", "WILL"};
  const Color colours[] = {Palette::Sky, Palette::LeafDeep, Palette::Coral, Palette::Grape, Palette::OrangeDeep};
  // These are addresses of the view's fields, in the order of the names and colours above. A
  // reordering must also cover the notes and the chain of conditions that names the value labels.
  Text** values[] = {&view._Text_Int, &view._Text_Luk, &view._Text_Mood, &view._Text_Pop, &view._Text_Will};
  for (int k = 0; k < 5; ++k) {
    // Centres the columns on the strip: k = 0 gives -140, k = 2 gives 0 and k = 4 gives 140.
    const float x = -2 * kCellWidth + kCellWidth * static_cast<float>(k);
    ui.AddLabel(strip, {.name = std::string(names[k]), .pos = {x, 12}, .size = {kCellWidth - 6, 20}, .text = names[k],
                        .fontSize = 15, .color = colours[k], .bestFit = true, .singleLine = true});
    *values[k] = &ui.AddLabel(strip, {.name = std::string("_Text_") + (k == 0 ? "Int" : k == 1 ? "Luk" : k == 2 ? "Mood" : k == 3 ? "Pop" : "Will"),
                                      .pos = {x, -10}, .size = {kCellWidth - 6, 26}, .text = "0", .fontSize = 22,
                                      .bestFit = true, .bestFitMinSize = 12, .singleLine = true});
  }

  // The notes hang under the strip, over the ticket, while they are open.
  GameObject& detail = ui.Rect(strip, "_DetailView", {0, -kDetailSize.y / 2 - 34}, kDetailSize, {0.5f, 0});
  ui.AddImage(detail, "UI/Panel").SetRaycastTarget(false);
  view._DetailView = &detail;
  Text** notes[] = {&view._Text_IntDetail, &view._Text_LukDetail, &view._Text_MoodDetail, &view._Text_PopDetail,
                    &view._Text_WilltDetail};
  const char* noteNames[] = {"_Text_IntDetail", "_Text_LukDetail", "_Text_MoodDetail", "_Text_PopDetail", "_Text_WilltDetail"};
  // The rows are 56 apart, from 112 for the first to -112 for the last. At 50 high they reach from
  // 137 to -137, inside the panel's 150 either way, so a sixth would not fit.
  for (int k = 0; k < 5; ++k) {
    *notes[k] = &ui.AddLabel(detail, {.name = noteNames[k], .pos = {0, 112 - 56.0f * static_cast<float>(k)},
                                      .size = {kDetailSize.x - 40, 50}, .fontSize = 20, .color = colours[k],
                                      .alignment = TextAnchor::MiddleLeft, .bestFit = true, .bestFitMinSize = 12});
  }
  // The notes start closed.
  detail.SetActive(false);
  gm._StatusView = &view;
}
