#include "rooms/BannerBuilder.h"

#include "core/RoomTuning.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/FlowTextView.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"

namespace {
constexpr Vec2 kSize{660, 28};
}

FlowTextView& BannerBuilder::Build(UiBuilder& ui, GameObject& canvas, const RoomTuning& tuning) {
  // A thin strip right under the top bar: the floor above the tab buttons holds the task strip,
  // and the room's companions and the cat walk there. It takes no tap.
  GameObject& frame = ui.Rect(canvas, "FlowTextView", {0, -145}, kSize, {0.5f, 1.0f});
  ui.AddImage(frame, "", Palette::WithAlpha(Palette::Ink, 0.55f)).SetRaycastTarget(false);
  frame.AddComponent<Mask>();
  FlowTextView& view = frame.AddComponent<FlowTextView>();
  view.ApplyTuning(tuning.flowText);
  view._Rtr_Frame = frame.GetRectTransform();
  // Both labels as wide as the frame, waiting past its right edge until the ticker takes them.
  for (int i = 0; i < 2; ++i) {
    TextDef def{.name = i == 0 ? "_Text_FlowText_0" : "_Text_FlowText_1", .pos = {kSize.x, 0}, .size = kSize,
                .fontSize = 20, .color = Palette::White, .singleLine = true};
    Text& label = ui.AddLabel(frame, def);
    label.SetRaycastTarget(false);
    (i == 0 ? view._Text_FlowText_0 : view._Text_FlowText_1) = &label;
  }
  return view;
}
