#pragma once

#include <functional>
#include <utility>

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"

// One application wired the way the game wires it: an engine, its physics world as a hook and
// as a service, and a room the test builds. The world goes before the engine, as in the game.
struct PhysicsScene {
  static constexpr double kFrame = 1.0 / 60.0;

  explicit PhysicsScene(Vec2 gravity = {0.0f, -9.81f}) : engine(ctx), world(engine, gravity) {
    engine.AddHook(&world);
    ctx.SetService(&world);
  }

  // Builds the test's room and makes it current.
  Room& Load(std::function<void(Room&)> build) {
    engine.Rooms().Register(0, "T", std::move(build));
    engine.LoadRoomNow(0);
    return *engine.CurrentRoom();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  // Runs frames until the world has taken `steps` more physics steps.
  void Steps(int steps) {
    const int64_t until = world.StepCount() + steps;
    while (world.StepCount() < until) engine.RunFrame(kFrame);
  }
  GameObject& Object(const char* path) { return *engine.CurrentRoom()->Find(path); }

  AppContext ctx;
  Engine engine;
  PhysicsWorld world;
};
