/*
 * Creates the strolling companions as room objects with a physics body, and the avatar's speech
 * bubble as a UI object steered by a component on the avatar. Both take their numbers from tuning
 * structures and connect the finished components through plain pointers, which the game manager
 * and the avatar then hold.
 */
#include "rooms/CompanionsBuilder.h"

#include <string>

#include "core/CompanionTuning.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"
#include "scratch/Comment_Player.h"
#include "scratch/Girl.h"
#include "scratch/Player.h"

namespace {
// Between the friends (5) and the avatar (10).
constexpr int kGirlOrder = 8;
constexpr float kGirlScale = 0.5f;
constexpr Vec2 kBubbleSize{320.0f, 120.0f};
// The bubble's bottom floats this many of its heights above the avatar's feet.
constexpr float kBubbleLift = 1.55f;
}  // namespace

// Clears the list first, so it ends up holding just the girls of this call, in tuning order; an
// empty tuning list leaves it empty.
void CompanionsBuilder::BuildGirls(Room& room, GameManager& gm, const std::vector<GirlTuning>& girls) {
  GameObject& group = room.CreateObject("Girls");
  gm._Arr_Girl.clear();
  for (size_t k = 0; k < girls.size(); ++k) {
    const GirlTuning& t = girls[k];
    GameObject& obj = room.CreateObject("_Arr_Girl[" + std::to_string(k) + "]", &group);
    obj.GetTransform().SetLocalPosition(t.at);
    Girl& girl = obj.AddComponent<Girl>();
    girl._Float_MoveSpeed = t._Float_MoveSpeed;
    girl._Float_MAX_X = t._Float_MAX_X;
    girl._Float_MIN_X = t._Float_MIN_X;
    Rigidbody2D& body = obj.AddComponent<Rigidbody2D>();
    body.SetType(Rigidbody2D::BodyType::Kinematic);
    girl._Rigidbody = &body;
    GameObject& look = room.CreateObject("_SpriteRenderer", &obj);
    // The scale goes on the child that carries the sprite, so the parent with the body and the
    // position stays unscaled.
    look.GetTransform().SetLocalScale({kGirlScale, kGirlScale});
    SpriteRenderer& sprite = look.AddComponent<SpriteRenderer>();
    sprite.SetSprite(t._Sprite);
    sprite.SetSortingOrder(kGirlOrder);
    girl._SpriteRenderer = &sprite;
    girl._Animator = &obj.AddComponent<Animator>(RoomAssets::Controller(room, "girl"));
    // The others wait for the player's Pop before they come in.
    obj.SetActive(t.shown);
    // Hidden girls are listed too, so an index in this list matches the index in the tuning.
    gm._Arr_Girl.push_back(&girl);
  }
}

void CompanionsBuilder::BuildComment(UiBuilder& ui, GameObject& canvas, GameManager& gm, Player& player,
                                     LanguageControl& language, const CommentTuning& tuning) {
  GameObject& bubble = ui.Rect(canvas, "_CommentUI", {0, 0}, kBubbleSize, {0, 1});
  // A pivot below zero lies under the rectangle: 1.55 times the height of 120 puts it 186 below
  // the bottom edge. Placing the bubble at the avatar's feet thus lifts its bottom 186 above them,
  // and the 0.5 centres it sideways.
  bubble.GetRectTransform()->SetPivot({0.5f, -kBubbleLift});
  ui.AddImage(bubble, "UI/Bubble").SetRaycastTarget(false);
  Text& line = ui.AddLabel(bubble, {.name = "_Text_Comment", .pos = {0, 8}, .size = {280, 70}, .fontSize = 24,
                                    .color = Palette::Ink, .font = "DejaVuSans", .bestFit = true, .bestFitMinSize = 12});
  bubble.SetActive(false);

  // The controller sits on the avatar and not on the bubble, so hiding the bubble does not switch
  // it off.
  Comment_Player& comment = player.GetGameObject().AddComponent<Comment_Player>();
  comment._CommentUI = &bubble;
  comment._GameManager = &gm;
  comment._LanguageControl = &language;
  comment._Tr_Player = &player.GetGameObject().GetTransform();
  comment._Rtr_This = bubble.GetRectTransform();
  comment._Text_Comment = &line;
  comment._Int_MaxNumOfPublicComment = tuning._Int_MaxNumOfPublicComment;
  comment._Arr_MaxNumOfComment = tuning._Arr_MaxNumOfComment;
  comment._Float_MinTime = tuning._Float_MinTime;
  comment._Float_DisappearTime = tuning._Float_DisappearTime;
  player._Comment = &comment;
}
