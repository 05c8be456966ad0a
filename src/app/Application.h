#pragma once

#include <memory>

#include "app/LaunchOptions.h"
#include "platform/render/FontCatalog.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/services/GameServices.h"

class AnimationSystem;
class AnimatorLibrary;
class AudioLibrary;
class BuildSettings;
class AudioSystem;
class DataDirectory;
class LocalGameServices;
class DeviceClock;
class LocalNotifications;
class Network;
class RewardedAds;
class PreferenceStore;
class Shell;
class PhysicsWorld;
class Renderer;
class SpriteLibrary;
class StoreBackups;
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

  // Finds the shipped data, opens the player's store and builds room 0. Throws StoreError (or the
  // data lookup's and loaders' errors) with one clear line when the game cannot start.
  void Start();
  // Paints every sprite from its recipe unless that has been done (headless runs wait for
  // their first screenshot). Throws like Start on broken recipes.
  void EnsureSprites();
  // One frame that took `realDelta` seconds.
  void RunFrame(double realDelta);
  // Ends as the player would: focus lost and pause reach every component, then the store is
  // flushed and backed up. The application is finished afterwards.
  void Quit();
  bool QuitRequested() const;

  // Replaces the local game services (before Start); headless runs script their answers.
  void UseGameServices(std::unique_ptr<GameServices> services) {
    localServices_ = nullptr;
    services_ = std::move(services);
    servicesInUse_ = services_.get();
  }
  // The same with services that someone else keeps, and that outlive this run (the headless
  // runner keeps its scripted services across restarts).
  void UseGameServices(GameServices& services) {
    localServices_ = nullptr;
    services_.reset();
    servicesInUse_ = &services;
  }

  // The rewarded videos and local notifications of the device (before Start); they outlive the
  // run. Without them the game finds no video ready and sends no reminder.
  void UseRewardedAds(RewardedAds& ads) { ads_ = &ads; }
  void UseNotifications(LocalNotifications& notifications) { notifications_ = &notifications; }

  Engine& GetEngine() { return *engine_; }
  AppContext& Context() { return *context_; }
  PreferenceStore& Prefs() { return *prefs_; }
  // Draws the frames: into the window once one is attached, else only when asked (screenshots).
  Renderer& GetRenderer() { return *renderer_; }

  // Seconds of play between two backups of the store; a backup is made only after a flush.
  static constexpr double kBackupInterval = 600.0;

private:
  // Backs the store up when a flush has written something since the last backup of this run
  // and that backup is kBackupInterval seconds of play old (this run's real time, which a
  // headless run simulates).
  void BackUpWhenDue();
  void BackUp();

  LaunchOptions options_;
  DeviceClock& clock_;
  Network& network_;
  Shell& shell_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<DataDirectory> files_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<StoreBackups> backups_;
  double lastBackupAt_ = 0.0;       // this run's real time of its last backup (or its start)
  uint64_t flushesAtBackup_ = 0;    // the store's flush count at that backup
  bool backedUp_ = false;           // whether this run made a backup yet
  std::unique_ptr<BuildSettings> settings_;
  std::unique_ptr<GameServices> services_;  // the ones this run owns, if any
  GameServices* servicesInUse_ = nullptr;
  LocalGameServices* localServices_ = nullptr;  // services_ when they are the local ones
  RewardedAds* ads_ = nullptr;
  LocalNotifications* notifications_ = nullptr;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<UiInput> uiInput_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AudioLibrary> audioLibrary_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<AnimatorLibrary> animLibrary_;
  std::unique_ptr<AnimationSystem> animation_;
  FontCatalog fonts_;
  std::unique_ptr<SpriteLibrary> sprites_;
  std::unique_ptr<Renderer> renderer_;
  bool quit_ = false;
};
