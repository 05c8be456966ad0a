#include "rooms/RotatingPlateBuilder.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "events/Noppe.h"
#include "events/PanelRoulette.h"
#include "events/Roulette.h"
#include "events/RouletteFlapper.h"
#include "events/Stopper.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSegmentDegrees = 360.0f / Roulette::kSegments;
constexpr float kPegSize = 7.0f;     // radius of a peg
constexpr float kMarkerSize = 24.0f;  // radius of a segment marker around its peg
// The flapper: a blade hanging from its pivot, its tip reaching just inside the ring of pegs.
constexpr Vec2 kBladeSize{10.0f, 44.0f};
constexpr float kBladeOffset = -26.0f;
constexpr float kFlapperInertia = 411.0f;
constexpr float kFlapperStiffness = 370000.0f;
constexpr float kFlapperDrag = 18.0f;

// The panel shows the world's wheel (radius 250) this many canvas units to the world unit.
constexpr float kWheelUi = 540.0f;
constexpr float kUiPerWorld = kWheelUi / 500.0f;

constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};

// Peg and marker `s` stand on the boundary where segment s begins, going clockwise from the
// top: segment s lies clockwise of its peg, segment s - 1 counter-clockwise of it.
Vec2 PegPosition(int s) {
  const float a = static_cast<float>(s) * kSegmentDegrees * kPi / 180.0f;
  return {RotatingPlateBuilder::kPegRadius * std::sin(a), RotatingPlateBuilder::kPegRadius * std::cos(a)};
}

Roulette& BuildWheel(Room& room, const RoomTuning& tuning, Stopper*& stopperOut, Transform*& flapperOut) {
  GameObject& stand = room.CreateObject("RouletteStand");
  stand.GetTransform().SetPosition({RotatingPlateBuilder::kWorldX, 0.0f});

  // The flapper first: within a physics step its detector looks before the wheel reads it.
  GameObject& flap = room.CreateObject("Stopper", &stand);
  flap.GetTransform().SetLocalPosition({0.0f, RotatingPlateBuilder::kFlapperPivot});
  Rigidbody2D& flapBody = flap.AddComponent<Rigidbody2D>();
  flapBody.SetGravityScale(0.0f);
  flapBody.SetAngularDrag(kFlapperDrag);
  flapBody.SetMassOverride(50.0f, {}, kFlapperInertia);
  BoxCollider2D& blade = flap.AddComponent<BoxCollider2D>(kBladeSize);
  blade.SetOffset({0.0f, kBladeOffset});
  blade.SetFriction(0.1f);
  Stopper& stopper = flap.AddComponent<Stopper>();
  stopper.layerMask = 1u << RotatingPlateBuilder::kMarkerLayer;
  RouletteFlapper& spring = flap.AddComponent<RouletteFlapper>();
  spring.body = &flapBody;
  spring.stiffness = kFlapperStiffness;

  GameObject& wheel = room.CreateObject("Roulette", &stand);
  // At rest the flapper hangs over the middle of segment 0.
  wheel.GetTransform().SetLocalRotation(kSegmentDegrees * 0.5f);
  Rigidbody2D& body = wheel.AddComponent<Rigidbody2D>();
  body.SetGravityScale(0.0f);
  body.SetAngularDrag(tuning.roulette._Float_AngularDrag);
  // Heavy, so that the flapper's knocks barely shift it, and turning about its hub.
  body.SetMassOverride(100000.0f, {}, tuning.roulette._Float_Inertia);
  const AudioClip* click = RoomAssets::Clip(room, "RouletteTick");
  for (int s = 0; s < Roulette::kSegments; ++s) {
    const Vec2 at = PegPosition(s);
    GameObject& peg = room.CreateObject("Noppe" + std::to_string(s), &wheel);
    peg.GetTransform().SetLocalPosition(at);
    CircleCollider2D& pin = peg.AddComponent<CircleCollider2D>(kPegSize);
    pin.SetFriction(0.1f);
    pin.SetBounciness(0.2f);
    peg.AddComponent<AudioSource>().SetClip(click);
    peg.AddComponent<Noppe>();
    GameObject& marker = room.CreateObject(std::to_string(s), &wheel);
    marker.GetTransform().SetLocalPosition(at);
    CircleCollider2D& zone = marker.AddComponent<CircleCollider2D>(kMarkerSize);
    zone.SetIsTrigger(true);
    zone.SetLayer(RotatingPlateBuilder::kMarkerLayer);
  }
  Roulette& roulette = wheel.AddComponent<Roulette>();
  roulette.AD_Duration = tuning.roulette.AD_Duration;

  roulette.stopper = &stopper;
  stopperOut = &stopper;
  flapperOut = &flap.GetTransform();
  return roulette;
}

TextDef Caption(const char* name, int size) {
  return {.name = name, .size = {240, 60}, .fontSize = size, .color = Palette::White, .bestFit = true,
          .singleLine = true};
}

}  // namespace

void RotatingPlateBuilder::Build(UiBuilder& ui, GameObject& canvas, GameManager& gm, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  ui.AddButton(canvas, {.name = "RotatingPlateButton", .pos = {80, -230}, .size = {120, 120}, .anchor = {0, 1},
                        .sprite = "UI/Button_Orange", .label = "Spin"})
      .AddListener([&gm] { gm.OnClickedRotatingPlateButton(); });

  Stopper* stopper = nullptr;
  Transform* flapper = nullptr;
  Roulette& roulette = BuildWheel(room, tuning, stopper, flapper);

  GameObject& layer = ui.Canvas("RouletteCanvas", 15);
  GameObject& root = ui.Fill(layer, "PanelRoulette");
  ui.AddImage(root, "", Palette::Dim);
  PanelRoulette& panel = root.AddComponent<PanelRoulette>();
  panel._Roulette = &roulette;
  panel._SoundControl = gm._SoundControl;
  panel.flapper = flapper;
  if (const RouletteFlapper* spring = stopper->GetGameObject().GetComponent<RouletteFlapper>())
    panel.flapperLimit = spring->limitDegrees;

  GameObject& card = ui.Rect(root, "Card", {0, 0}, {660, 840});
  ui.AddImage(card, "UI/Panel");
  GameObject& ribbon = ui.Rect(card, "Ribbon", {0, -6}, {480, 84}, kTop);
  ui.AddImage(ribbon, "UI/Ribbon").SetRaycastTarget(false);
  ui.AddLabel(ribbon, {.name = "Title", .pos = {0, 3}, .size = {420, 56}, .text = "PRIZE WHEEL", .fontSize = 34,
                       .color = Palette::White, .bestFit = true, .singleLine = true});
  ui.AddButton(card, {.name = "CloseButton", .pos = {-26, -26}, .size = {72, 72}, .anchor = {1, 1},
                      .sprite = "UI/Icon_Close"})
      .AddListener([&panel] { panel.CloseRoulette(); });

  // The wheel, the flapper over its top and the hub over both.
  const Vec2 hub{0, 70};
  GameObject& wheel = ui.Rect(card, "img_Wheel", hub, {kWheelUi + 20, kWheelUi + 20});
  panel.img_Wheel = &ui.AddImage(wheel, "UI/Roulette_Wheel");
  panel.img_Wheel->SetRaycastTarget(false);
  GameObject& flap = ui.Rect(card, "img_Flapper", {hub.x, hub.y + kFlapperPivot * kUiPerWorld}, {44, 76});
  // The picture turns about the flapper's pivot, near its top.
  flap.GetRectTransform()->SetPivot({0.5f, 0.86f});
  panel.img_Flapper = &ui.AddImage(flap, "UI/Roulette_Flapper");
  panel.img_Flapper->SetRaycastTarget(false);
  GameObject& cap = ui.Rect(card, "Hub", hub, {120, 120});
  ui.AddImage(cap, "UI/Roulette_Hub").SetRaycastTarget(false);

  // The two buttons side by side under the wheel; the free spin alone sits in the middle.
  Button& core = ui.AddButton(card, {.name = "Button_Core", .pos = {0, 130}, .size = {280, 104}, .anchor = kBottom,
                                     .sprite = "UI/Button_Orange"});
  core.AddListener([&roulette] { roulette.RotateRoulette(); });
  roulette.Button_Core = &core;
  roulette.text_Core = &ui.AddLabel(core.GetGameObject(), Caption("text_Core", 38));
  Button& ad = ui.AddButton(card, {.name = "Button_AD", .pos = {PanelRoulette::kButtonSpread, 130}, .size = {280, 104},
                                   .anchor = kBottom, .sprite = "UI/Button_Sky"});
  ad.AddListener([&roulette] { roulette.ShowAD(); });
  roulette.Button_AD = &ad;
  GameObject& video = ui.Rect(ad.GetGameObject(), "Video", {44, 0}, {52, 52}, {0, 0.5f});
  ui.AddImage(video, "UI/Icon_VideoScreen").SetRaycastTarget(false);
  TextDef timer = Caption("text_ADTimer", 32);
  timer.pos = {26, 0};
  timer.size = {196, 56};
  roulette.text_ADTimer = &ui.AddLabel(ad.GetGameObject(), timer);
  ad.GetGameObject().SetActive(false);

  root.SetActive(false);
  gm._RotatingPlateView = &root;
}
