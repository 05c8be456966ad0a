#include "rooms/FriendsBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"
#include "tabs/Cell_Friend.h"
#include "tabs/Friend.h"

namespace {

// The actors live in a group drawn small: a walk of five of its units (home to the left turning
// point) is 130 canvas units, which keeps each friend in the strip beside the ticket.
constexpr float kGroupScale = 0.26f;
// The picture inside the group: about 110 canvas units tall.
constexpr float kBodyScale = 2.2f;
// Canvas units per world unit of the room's camera.
constexpr float kCanvasPerWorld = 100.0f;
constexpr Vec2 kCanvasCentre{360.0f, 640.0f};
// Behind the avatar, who walks in front of everyone.
constexpr int kFriendSortingOrder = 5;
constexpr float kFeverMarkerHeight = 4.9f;  // above the head, in the group's units

// Where each type stands at home (its right turning point): the canvas point under its feet.
// Two on each side of the ticket, one low by the panel's edge and one higher up (the left one
// on the window sill), all clear of the panel while it is up.
constexpr Vec2 kHomes[Cell_Friend::kTypeCount] = {{178, 684}, {186, 514}, {688, 470}, {688, 684}};

// The payout label: how far it moves a frame.
constexpr float kIncomeTextSpeed = 1.5f;
constexpr Vec2 kIncomeTextSize{220, 40};
// The label's pivot lies below it, so that placed on a friend's feet it floats over the head.
constexpr Vec2 kIncomeTextPivot{0.5f, -2.9f};

Vec2 GroupPoint(Vec2 canvas) {
  return {(canvas.x - kCanvasCentre.x) / kCanvasPerWorld / kGroupScale,
          (kCanvasCentre.y - canvas.y) / kCanvasPerWorld / kGroupScale};
}

}  // namespace

void FriendsBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm) {
  Room& room = ui.GetRoom();
  GameObject& group = room.CreateObject("Friends");
  group.GetTransform().SetLocalScale({kGroupScale, kGroupScale});
  GameObject& labels = ui.Fill(canvas, "FriendIncome");

  gm._Arr_Friends.clear();
  for (int k = 0; k < Cell_Friend::kTypeCount; ++k) {
    const std::string n = "[" + std::to_string(k) + "]";
    // The place holds the home, so the walk moves each actor from 0 to -5 and back alike.
    GameObject& place = room.CreateObject("Place" + n, &group);
    place.GetTransform().SetLocalPosition(GroupPoint(kHomes[k]));

    GameObject& obj = room.CreateObject("_Arr_Friends" + n, &place);
    Friend& f = obj.AddComponent<Friend>();
    f._GameManager = &gm;
    f._Tr_Friend = &obj.GetTransform();
    f._FloatOrigin_X = 0.0f;
    f._Int_IncomeTextFrame = FriendsBuilder::kIncomeTextFrame;
    f._Float_IncomeTextSpeed = kIncomeTextSpeed;
    f._Animator = &obj.AddComponent<Animator>(RoomAssets::Controller(room, "friend"));
    f._Animator_Walk = &obj.AddComponent<Animator>(RoomAssets::Controller(room, "friend_walk"));
    f._Animator_Walk->SetEnabled(false);  // nobody walks an empty place

    GameObject& body = room.CreateObject("Body", &obj);
    body.GetTransform().SetLocalScale({kBodyScale, kBodyScale});
    GameObject& look = room.CreateObject("_SpriteRenderer", &body);
    f._SpriteRenderer = &look.AddComponent<SpriteRenderer>();
    f._SpriteRenderer->SetSortingOrder(kFriendSortingOrder);
    look.SetActive(false);

    GameObject& fever = room.CreateObject("_Gobj_Fever", &obj);
    fever.GetTransform().SetLocalPosition({0.0f, kFeverMarkerHeight});
    fever.GetTransform().SetLocalScale({kBodyScale, kBodyScale});
    SpriteRenderer& flame = fever.AddComponent<SpriteRenderer>();
    flame.SetSprite("Sprite/Friend/Fever");
    flame.SetSortingOrder(kFriendSortingOrder + 1);
    fever.SetActive(false);
    f._Gobj_Fever = &fever;

    // The label hangs from the canvas's top-left, where the friend's screen point is measured.
    GameObject& holder = ui.Fill(labels, "FriendIncome" + n);
    Text& income = ui.AddLabel(holder, {.name = "_Text_Income", .pos = {0, 0}, .size = kIncomeTextSize, .anchor = {0, 1},
                                        .pivot = kIncomeTextPivot, .fontSize = 28, .color = Palette::Gold,
                                        .alignment = TextAnchor::MiddleCenter, .bestFit = true, .bestFitMinSize = 14,
                                        .singleLine = true});
    income.SetOutline(Palette::Ink, 2.0f);
    f._Text_Income = &income;
    f._Rtr_Income = income.GetGameObject().GetRectTransform();
    gm._Arr_Friends.push_back(&f);
  }
}
