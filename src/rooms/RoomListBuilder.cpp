#include "rooms/RoomListBuilder.h"

#include <iterator>
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/UiBuilder.h"
#include "tabs/Cell_Space.h"

namespace {

constexpr Vec2 kRoomRow{688.0f, 120.0f};

// Each row's room, the item that opens it and its picture; its words come from the language
// table. Room 0 is open from the start, and so is the row of the room to come: it only says
// that the room is not open yet.
struct RoomRow {
  int room;
  int key;
  const char* picture;
};
constexpr RoomRow kRows[] = {
    {0, 0, "Sprite/BackGround/Room0_0"},
    {1, 46, "Sprite/BackGround/Room1_0"},
    {2, 57, "Sprite/BackGround/Room2_0"},
    {Cell_Space::kComingRoom, 0, "UI/Panel"},
};

TextDef RowLabel(const std::string& name, Vec2 at, Vec2 size, int fontSize, Color colour) {
  return {.name = name, .pos = at, .size = size, .anchor = {0, 1}, .pivot = {0, 1}, .fontSize = fontSize,
          .color = colour, .alignment = TextAnchor::MiddleLeft, .bestFit = true, .bestFitMinSize = 12, .singleLine = true};
}

}  // namespace

Cell_Space& RoomListBuilder::BuildCell(UiBuilder& ui, GameObject& content, int slot, Tap& /*tap*/, GameManager& gm) {
  const RoomRow& r = kRows[static_cast<size_t>(slot) % std::size(kRows)];
  GameObject& obj = ui.Rect(content, "_Arr_Cell[" + std::to_string(slot) + "]", {0, 0}, kRoomRow, {0, 1});
  obj.GetRectTransform()->SetPivot({0, 0});
  Cell_Space& cell = obj.AddComponent<Cell_Space>();
  cell._GameManager = &gm;
  cell._Int_TargetScenNum = r.room;
  cell._Int_RequireItemIndex = r.key;

  ui.AddImage(ui.Fill(obj, "Back"), "Tabs/FriendFrame");
  GameObject& picture = ui.Rect(obj, "Picture", {66, 0}, {112, 96}, {0, 0.5f});
  Image& thumb = ui.AddImage(picture, r.picture);
  thumb.SetRaycastTarget(false);
  // The room to come has no picture yet, only a question.
  if (r.room == Cell_Space::kComingRoom)
    ui.AddLabel(picture, {.name = "Mystery", .size = {112, 96}, .text = "?", .fontSize = 56, .color = Palette::InkSoft});
  cell._Text_Name = &ui.AddLabel(obj, RowLabel("_Text_Name", {136, -16}, {360, 44}, 30, Palette::Ink));
  cell._Text_About = &ui.AddLabel(obj, RowLabel("_Text_About", {136, -64}, {360, 36}, 22, Palette::InkSoft));

  Button& move = ui.AddButton(obj, {.name = "_Btn_Move", .pos = {-92, 0}, .size = {150, 84}, .anchor = {1, 0.5f},
                                   .sprite = "UI/Button_Sky", .label = "Go"});
  move.AddListener([&cell] { cell.OnClicked_BtnMove(); });
  cell._Btn_Move = &move;

  // Over the whole row, so no tap reaches the move button of a room still locked.
  GameObject& cover = ui.Fill(obj, "_Gobj_Cover");
  ui.AddImage(cover, "Tabs/Cell_Cover");
  cell._Gobj_Cover = &cover;
  GameObject& lock = ui.Rect(cover, "_Gobj_Lock", {-92, 0}, {56, 64}, {1, 0.5f});
  ui.AddImage(lock, "Tabs/Icon_Lock").SetRaycastTarget(false);
  cell._Gobj_Lock = &lock;
  cover.SetActive(false);
  return cell;
}
