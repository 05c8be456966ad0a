/*
 * Creates the Player object with its physics body, its animator and two child sprites, then fills
 * the component's pointers and registers it with the manager. The sound, the gauge and the
 * manager's _Arr_Girl come from outside and must be ready before Build runs.
 */
#include "rooms/PlayerBuilder.h"

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Room.h"
#include "rooms/RoomAssets.h"
#include "scratch/Player.h"

Player& PlayerBuilder::Build(Room& room, GameManager& gm, SoundControl& sound, FeverGauge& gauge,
                             const RoomTuning& tuning) {
  GameObject& obj = room.CreateObject("Player");
  obj.GetTransform().SetLocalPosition({0, -4.6f});
  Player& player = obj.AddComponent<Player>();
  Rigidbody2D& body = obj.AddComponent<Rigidbody2D>();
  // Kinematic, so gravity and forces leave the body alone and only code moves it.
  body.SetType(Rigidbody2D::BodyType::Kinematic);
  player._Rigidbody = &body;
  player._Animator = &obj.AddComponent<Animator>(RoomAssets::Controller(room, "player"));
  GameObject& bodyRoot = room.CreateObject("Body", &obj);
  bodyRoot.GetTransform().SetLocalPosition({-0.85f, 0});
  SpriteRenderer& look = room.CreateObject("_PlayerSprite", &bodyRoot).AddComponent<SpriteRenderer>();
  look.SetSprite("Sprite/Player/Class_0");
  look.SetSortingOrder(10);
  player._PlayerSprite = &look;
  GameObject& fever = room.CreateObject("_FeverSprite", &obj);
  // Relative to the Player object: 1.1 above its -4.6 gives a starting height of -3.5.
  fever.GetTransform().SetLocalPosition({0, 1.1f});
  SpriteRenderer& flames = fever.AddComponent<SpriteRenderer>();
  flames.SetSortingOrder(11);
  player._FeverSprite = &flames;
  player.ApplyTuning(tuning.player);
  player._SoundControl = &sound;
  player._FeverGauge = &gauge;
  player._Arr_Girl = gm._Arr_Girl;
  gm._Player = &player;
  return player;
}
