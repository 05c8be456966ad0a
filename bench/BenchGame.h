#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/Application.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/services/ScriptedShell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/SimulatedClock.h"

// The real game, headless on a fresh data folder of its own, started and past its first frame;
// the folder goes when the benchmark is done with it. `pastTutorial` starts it as a player who
// has seen the first start's tutorial (item 0 owned), so that nothing covers the room.
class BenchGame {
public:
  explicit BenchGame(const std::string& folder, bool pastTutorial = false) : dir_(Folder(folder)) {
    std::filesystem::remove_all(dir_);
    if (pastTutorial) {
      std::filesystem::create_directories(dir_);
      auto store = PreferenceStore::Open(dir_ / "prefs.db");
      store->SetInt("KEY_20", 1);
      store->Flush();
    }
    options_.headless = true;
    options_.dataDir = dir_;
    app_ = std::make_unique<Application>(options_, clock_, network_, shell_, 1);
    app_->Start();
    Frames(1);
  }
  ~BenchGame() {
    app_.reset();
    std::filesystem::remove_all(dir_);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  // A folder of this process's own under the temporary folder: two benchmark runs at once (on a
  // shared machine, from two checkouts) must not start or delete each other's games.
  static std::filesystem::path Folder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  }

  Application& App() { return *app_; }
  void Frames(int n) {
    // The device clock moves with the frames, as in a headless run: what waits on it (the
    // saved-game check of a first start) ends as it does there.
    for (int i = 0; i < n; ++i) {
      clock_.AdvanceFrames(1);
      app_->RunFrame(1.0 / 60);
    }
  }

private:
  std::filesystem::path dir_;
  LaunchOptions options_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  std::unique_ptr<Application> app_;
};
