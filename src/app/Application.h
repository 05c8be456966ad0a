#pragma once

#include <memory>

#include "app/LaunchOptions.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"

class AudioLibrary;
class AudioSystem;
class DataDirectory;
class DeviceClock;
class Network;
class PreferenceStore;
class Shell;
class PhysicsWorld;
class UiInput;

// One run of the game: from launch to quit (or crash). The device around it (clock, network,
// shell) is passed in and outlives it, so a script can quit and relaunch on the same device.
class Application {
public:
  Application(const LaunchOptions& options, DeviceClock& clock, Network& network, Shell& shell, uint64_t seed);
  // Ending without Quit() is a crash: nothing unflushed reaches the store.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the player's store and builds room 0. Throws StoreError (or the data loaders' errors)
  // with one clear line when the game cannot start.
  void Start();
  // One frame that took `realDelta` seconds.
  void RunFrame(double realDelta);
  // Ends as the player would: focus lost and pause reach every component, then the store is
  // flushed. The application is finished afterwards.
  void Quit();
  bool QuitRequested() const;

  Engine& GetEngine() { return *engine_; }
  AppContext& Context() { return *context_; }
  PreferenceStore& Prefs() { return *prefs_; }

private:
  LaunchOptions options_;
  DeviceClock& clock_;
  Network& network_;
  Shell& shell_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<DataDirectory> files_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiInput> uiInput_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioLibrary> audioLibrary_;
  std::unique_ptr<AudioSystem> audio_;
  bool quit_ = false;
};
