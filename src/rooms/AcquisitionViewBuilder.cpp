/*
 * Puts together two full-screen overlays on one canvas, both left inactive, and hands their
 * addresses to the rows of the tab panel. Each overlay has its controller on its root object, with
 * frame counts taken from the tuning and the images and label it works on wired in as they are
 * made. Rows are bound by walking the cells that exist at that moment, so a row added later is not
 * reached.
 */
#include "rooms/AcquisitionViewBuilder.h"

#include <string>

#include "core/AcquisitionViewTuning.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"
#include "tabs/Cell_Friend.h"
#include "tabs/Cell_Item.h"
#include "tabs/GetFriendView.h"
#include "tabs/GetItemView.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

// The flying pictures start over the middle of the screen; a room object has at most this many
// parts to fly to.
constexpr Vec2 kPictureHome{360.0f, -600.0f};
constexpr Vec2 kPictureSize{150.0f, 150.0f};
constexpr int kPictures = 6;
// Shared by both overlays, so their ribbons have the same place and size.
constexpr Vec2 kTitleAt{0.0f, 260.0f};
constexpr Vec2 kTitleSize{520.0f, 110.0f};

// The label is 440 wide inside the 520 wide ribbon, which leaves 40 on each side; a longer text
// shrinks from 46 down to 20 on its one line.
TextDef Title(const std::string& name) {
  return {.name = name, .pos = {0, 6}, .size = {440, 70}, .fontSize = 46, .color = Palette::White, .bestFit = true,
          .bestFitMinSize = 20, .singleLine = true};
}

// Children are made back to front: dim, ribbon, pictures, cover. Reordering these calls changes
// what is drawn over what.
GetItemView& BuildItemView(UiBuilder& ui, GameObject& canvas, GameManager& gm, const AcquisitionViewTuning& t) {
  GameObject& root = ui.Fill(canvas, "GetItemView");
  GetItemView& view = root.AddComponent<GetItemView>();
  view._GameManager = &gm;
  view._Int_GetItemFrame = t._Int_GetItemFrame;
  view._Int_BackFrameRate = t._Int_BackFrameRate;
  view._Int_TextFrameRate = t._Int_TextFrameRate;
  view._Int_TranslateFrame = t._Int_TranslateFrame;
  view._Int_ScaleFrame = t._Int_ScaleFrame;
  view._Float_ScaleFactor = t._Float_ScaleFactor;
  // The dim takes every tap while the item flies: the purchase is not in the room until it lands.
  view._Image_Panel = &ui.AddImage(ui.Fill(root, "_Image_Panel"), "", Palette::Dim);
  GameObject& frame = ui.Rect(root, "_Image_Frame", kTitleAt, kTitleSize);
  view._Image_Frame = &ui.AddImage(frame, "UI/Ribbon");
  view._Image_Frame->SetRaycastTarget(false);
  view._Text_GetItem = &ui.AddLabel(frame, Title("_Text_GetItem"));
  view._Text_GetItem->SetOutline(Palette::WithAlpha(Palette::Ink, 0.45f), 2.0f);
  // The list index matches the number in the object's name, 0 to 5. The anchor is the parent's top
  // left corner with y up, so the home position lies 360 to the right and 600 down.
  for (int i = 0; i < kPictures; ++i) {
    GameObject& pic = ui.Rect(root, "_Arr_ImageItem[" + std::to_string(i) + "]", kPictureHome, kPictureSize, {0, 1});
    Image& image = ui.AddImage(pic, "");
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    view._Arr_ImageItem.push_back(&image);
  }
  // A white flash over everything while the avatar changes into the new outfit.
  GameObject& cover = ui.Fill(root, "_Image_Cover");
  view._Image_Cover = &ui.AddImage(cover, "", Palette::WithAlpha(Palette::White, 0.0f));
  cover.SetActive(false);
  view._Animator = &root.AddComponent<Animator>(RoomAssets::Controller(ui.GetRoom(), "get_item"));
  root.SetActive(false);
  return view;
}

GetFriendView& BuildFriendView(UiBuilder& ui, GameObject& canvas, GameManager& gm, const AcquisitionViewTuning& t) {
  GameObject& root = ui.Fill(canvas, "GetFriendView");
  GetFriendView& view = root.AddComponent<GetFriendView>();
  view._GameManager = &gm;
  // The text rate has a tuning value of its own here; the two values below are shared with the
  // item view, so changing them in the tuning alters both.
  view._Int_TextFrameRate = t._Int_FriendTextFrameRate;
  view._Int_GetItemFrame = t._Int_GetItemFrame;
  view._Int_BackFrameRate = t._Int_BackFrameRate;
  ui.AddImage(ui.Fill(root, "Back"), "", Palette::Dim);
  GameObject& shine = ui.Rect(root, "_Image_Shine", {0, 20}, {560, 560});
  Image& glow = ui.AddImage(shine, "UI/Shine");
  glow.SetPreserveAspect(true);
  glow.SetRaycastTarget(false);
  GameObject& old = ui.Rect(root, "_Image_OldFriend", {-170, 20}, {200, 200});
  view._Image_OldFriend = &ui.AddImage(old, "");
  view._Image_OldFriend->SetRaycastTarget(false);
  GameObject& player = ui.Rect(root, "_Image_Player", {170, 20}, {200, 200});
  view._Image_Player = &ui.AddImage(player, "");
  view._Image_Player->SetRaycastTarget(false);
  // This picture spans -160 to 160 and the two portraits reach in to -70 and 70, so they overlap
  // by 90 on each side; made after them, it is drawn in front.
  GameObject& pic = ui.Rect(root, "_Image_Friend", {0, 20}, {320, 320});
  view._Image_Friend = &ui.AddImage(pic, "");
  view._Image_Friend->SetPreserveAspect(true);
  view._Image_Friend->SetRaycastTarget(false);
  GameObject& frame = ui.Rect(root, "_Image_Frame", kTitleAt, kTitleSize);
  view._Image_Frame = &ui.AddImage(frame, "UI/Ribbon");
  view._Image_Frame->SetRaycastTarget(false);
  view._Text_Get = &ui.AddLabel(frame, Title("_Text_Get"));
  view._Text_Get->SetOutline(Palette::WithAlpha(Palette::Ink, 0.45f), 2.0f);
  view._Animator = &root.AddComponent<Animator>(RoomAssets::Controller(ui.GetRoom(), "get_friend"));
  root.SetActive(false);
  return view;
}

}  // namespace

void AcquisitionViewBuilder::Build(UiBuilder& ui, GameManager& gm, const AcquisitionViewTuning& tuning) {
  GameObject& canvas = ui.Canvas("AcquisitionCanvas", 22);
  GetItemView& item = BuildItemView(ui, canvas, gm, tuning);
  GetFriendView& friends = BuildFriendView(ui, canvas, gm, tuning);
  TapView& panel = *gm._TapView;
  // The size test keeps the index in range: an index of 2 would need at least three entries. Cells
  // of another type give null from the cast and are skipped.
  if (panel._Arr_Tap.size() > TapView::_INDEX_ITEMSTORE)
    for (Cell* cell : panel._Arr_Tap[TapView::_INDEX_ITEMSTORE]->_Arr_Cell)
      if (auto* row = dynamic_cast<Cell_Item*>(cell)) row->_GetItemView = &item;
  if (panel._Arr_Tap.size() > TapView::_INDEX_FRIEND)
    for (Cell* cell : panel._Arr_Tap[TapView::_INDEX_FRIEND]->_Arr_Cell)
      if (auto* row = dynamic_cast<Cell_Friend*>(cell)) row->_GetFriendView = &friends;
}
