#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"

// A headless application with the systems the scratch presentation runs on: physics, the
// shipped animation controllers, and the silent mixer. The test builds its room with Load.
class PresentationScene : public ::testing::Test {
protected:
  // A sixteenth of a second: every wait the tests author is a multiple of it, so frame counts
  // come out exact.
  static constexpr double kFrame = 0.0625;

  PresentationScene()
      : physics(engine, {0.0f, 0.0f}), animation(engine), audio(engine, std::make_unique<SilentAudioBackend>()) {
    ctx.SetHeadless(true);
    engine.AddHook(&physics);
    ctx.SetService(&physics);
    controllers.Load(std::filesystem::path(SG_SOURCE_DIR) / "data" / "anim");
  }
  // Rooms go before the systems their objects use.
  ~PresentationScene() override { engine.UnloadRoom(); }

  Room& Load(std::function<void(Room&)> build) {
    engine.Rooms().Register(0, "Presentation", std::move(build));
    engine.LoadRoomNow(0);
    return *engine.CurrentRoom();
  }
  void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  const AnimatorController* Controller(const char* name) const {
    const AnimatorController* c = controllers.Find(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  AppContext ctx;
  Engine engine{ctx};
  PhysicsWorld physics;
  AnimationSystem animation;
  AudioSystem audio;
  AnimatorLibrary controllers;
};
