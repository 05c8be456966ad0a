#include "rooms/BuffBuilder.h"

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"
#include "scratch/BuffManager.h"

namespace {
constexpr Vec2 kTopLeft{0.0f, 1.0f};
// Under the round buttons of the left edge, and clear of the upgrade panel's top edge when it is
// open, so the bonuses stay in sight while the player shops. The column keeps to the wall left of
// the friends' seats: each timer sits under its icon, not beside it over the friend.
constexpr float kColumnX = 44.0f;
constexpr float kFirstY = -436.0f;
constexpr float kRowStep = -88.0f;
constexpr Vec2 kIconSize{56, 56};

struct BuffIcon {
  Image* icon;
  Text* timer;
};

// One icon with its timer under it; hidden until its bonus runs.
BuffIcon AddIcon(UiBuilder& ui, GameObject& column, const char* name, const char* timerName, const char* sprite,
                 int row) {
  GameObject& obj = ui.Rect(column, name, {kColumnX, kFirstY + kRowStep * static_cast<float>(row)}, kIconSize, kTopLeft);
  Image& icon = ui.AddImage(obj, sprite);
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);
  // The time under its icon, as wide as the column (a long time shrinks to fit).
  TextDef def{.name = timerName, .pos = {0, -2}, .size = {76, 28}, .anchor = {0.5f, 0.0f}, .pivot = {0.5f, 1.0f},
              .text = "0s", .fontSize = 22, .color = Palette::White, .alignment = TextAnchor::MiddleCenter,
              .bestFit = true, .singleLine = true};
  Text& timer = ui.AddLabel(obj, def);
  timer.SetOutline(Palette::Ink, 2.0f);
  obj.SetActive(false);
  return {&icon, &timer};
}
}  // namespace

void BuffBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning) {
  GameObject& column = ui.Fill(canvas, "BuffManager");
  BuffManager& buffs = column.AddComponent<BuffManager>();
  buffs._GameManager = &gm;
  buffs.ApplyTuning(tuning.buffManager);
  const BuffIcon autoScratch = AddIcon(ui, column, "_Image_AutoScratch", "_Text_TimerAutoScratch", "UI/Buff_AutoScratch", 0);
  const BuffIcon catScratch = AddIcon(ui, column, "_Image_CatScratch", "_Text_TimerCatScratch", "UI/Buff_CatScratch", 1);
  const BuffIcon doubleIncome =
      AddIcon(ui, column, "_image_DoubleIncome", "_Text_TimerDoubleIncome", "UI/Buff_DoubleIncome", 2);
  buffs._Image_AutoScratch = autoScratch.icon;
  buffs._Text_TimerAutoScratch = autoScratch.timer;
  buffs._Image_CatScratch = catScratch.icon;
  buffs._Text_TimerCatScratch = catScratch.timer;
  buffs._image_DoubleIncome = doubleIncome.icon;
  buffs._Text_TimerDoubleIncome = doubleIncome.timer;
  gm._BufManager = &buffs;
}
