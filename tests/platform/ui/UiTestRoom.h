#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

// Stands in for the world's colliders: the hook after the UI, taking whatever reaches it.
class WorldTaps : public FrameHook {
public:
  bool OnPointer(const PointerEvent& e) override {
    if (e.kind == PointerEvent::Kind::Down) ++downs;
    if (e.kind == PointerEvent::Kind::Up) ++ups;
    return true;
  }
  int downs = 0;
  int ups = 0;
};

// An empty room with the UI input installed, and helpers that lay elements out in screen
// coordinates (y down from the top-left), the space taps come in.
class UiTestRoom : public ::testing::Test {
protected:
  UiTestRoom() : engine(ctx), ui(engine) {
    engine.AddHook(&ui);
    engine.AddHook(&world);
    engine.Rooms().Register(0, "T", [](Room&) {});
    engine.Rooms().Register(1, "U", [](Room&) {});
    engine.LoadRoomNow(0);
  }

  Room& CurrentRoom() { return *engine.CurrentRoom(); }

  GameObject& MakeCanvas(int sortingOrder = 0, std::string name = "Canvas") {
    GameObject& o = CurrentRoom().CreateObject(std::move(name));
    o.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    return o;
  }

  // An element whose rectangle has `screen` as its place relative to its parent's top-left.
  static void Place(GameObject& o, Rect screen) {
    RectTransform* r = o.GetRectTransform();
    if (!r) r = &o.AddComponent<RectTransform>();
    r->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    r->SetPivot({0.0f, 1.0f});
    r->SetAnchoredPosition({screen.x, -screen.y});
    r->SetSizeDelta({screen.w, screen.h});
  }

  GameObject& MakeImage(GameObject& parent, std::string name, Rect screen) {
    GameObject& o = CurrentRoom().CreateObject(std::move(name), &parent);
    o.AddComponent<Image>();
    Place(o, screen);
    return o;
  }

  // A button with a background image; every click adds one to `clicks`.
  Button& MakeButton(GameObject& parent, std::string name, Rect screen, int& clicks) {
    GameObject& o = MakeImage(parent, std::move(name), screen);
    Button& b = o.AddComponent<Button>();
    b.AddListener([&clicks] { ++clicks; });
    return b;
  }

  void Push(PointerEvent::Kind kind, Vec2 at, int pointerId = 0) {
    PointerEvent e;
    e.kind = kind;
    e.position = at;
    e.pointerId = pointerId;
    engine.PushPointer(e);
  }
  // Press and release at `at`, both within one frame.
  void Tap(Vec2 at) {
    Push(PointerEvent::Kind::Down, at);
    Push(PointerEvent::Kind::Up, at);
    Frame();
  }
  void Frame() { engine.RunFrame(1.0 / 60); }

  AppContext ctx;
  WorldTaps world;  // declared before the engine: the engine still calls its hooks as it ends
  Engine engine;
  UiInput ui;
};
