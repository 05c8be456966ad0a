#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/GameManager.h"
#include "persistence/JsonHelper.h"
#include "platform/io/DataDirectory.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/LogCapture.h"
#include "platform/runtime/Room.h"
#include "platform/services/FolderCloudStorage.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/SavedGameShelf.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedShell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/SimulatedClock.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The game in this process on the shipped rooms, with the game services the test gives it.
class AGame {
public:
  AGame(const fs::path& dir, GameServices& services) : dir_(dir) {
    app_ = std::make_unique<Application>(HeadlessOptions(dir), clock_, network_, shell_, 1);
    app_->UseGameServices(services);
  }
  // Writes `set` into the store before the game opens it.
  template <class F>
  void Before(F set) {
    DataDirectory files(dir_);
    auto store = PreferenceStore::Open(files.PathOf("prefs.db"));
    set(*store);
    ASSERT_TRUE(store->Flush());
  }
  void Start() {
    app_->Start();
    app_->RunFrame(kFrame);
  }
  Application& App() { return *app_; }
  GameManager& Gm() { return *GameManager::Instance(*app_->GetEngine().CurrentRoom()); }
  PreferenceStore& Prefs() { return app_->Prefs(); }

private:
  fs::path dir_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  std::unique_ptr<Application> app_;
};

std::string Entry(const std::vector<uint8_t>& data, const std::string& key) {
  std::string why;
  auto entries = JsonHelper::FromJson(std::string(data.begin(), data.end()), why);
  if (!entries) return "<" + why + ">";
  for (const KVS& kv : *entries)
    if (kv.Key == key) return kv.Value;
  return "<absent>";
}

// Two gem gains in one frame each run the whole upload at once: two snapshots written, two
// opens and two commits, the second carrying both gains.
TEST(CloudSave, TwoQuickUploadsEachRunWhole) {
  TempDir dir{"cloud-two"};
  ScriptedGameServices services;
  AGame game(dir, services);
  game.Before([](PreferenceStore& p) {
    p.SetInt("KEY_10", 1);
    p.SetInt("FIRSTCLOUD", 1);
  });
  game.Start();
  ASSERT_EQ(services.Opens(), 0) << "no first cloud step once FIRSTCLOUD is 1";
  game.Gm().AddCrystal(1);
  ASSERT_NE(services.SavedGame("savedata.json"), nullptr);
  EXPECT_EQ(Entry(services.SavedGame("savedata.json")->data, "_KEY_7"), "1");
  game.Gm().AddCrystal(2);
  EXPECT_EQ(services.Opens(), 2);
  EXPECT_EQ(services.Commits(), 2);
  EXPECT_EQ(Entry(services.SavedGame("savedata.json")->data, "_KEY_7"), "3");
  EXPECT_EQ(services.SavedGame("savedata.json")->update.description.rfind("Saved Game at = ", 0), 0u);
  // A gem spend uploads nothing.
  ASSERT_TRUE(game.Gm().SubCrystal(1));
  EXPECT_EQ(services.Commits(), 2);
}

// The data reset deletes the snapshot file and the cloud saved game.
TEST(CloudSave, TheResetDeletesTheFileAndTheCloudGame) {
  TempDir dir{"cloud-reset"};
  ScriptedGameServices services;
  AGame game(dir, services);
  game.Before([](PreferenceStore& p) {
    p.SetInt("KEY_10", 1);
    p.SetString("KEY_0", "100");
  });
  game.Start();
  ASSERT_NE(services.SavedGame("savedata.json"), nullptr) << "the first sign-in with money uploads";
  ASSERT_TRUE(fs::exists(dir / "savedata.json"));
  game.Gm().ResetData();
  EXPECT_FALSE(fs::exists(dir / "savedata.json"));
  EXPECT_EQ(services.Deletes(), 1);
  EXPECT_EQ(services.SavedGame("savedata.json"), nullptr);
}

// When the snapshot cannot be written at the first start, the store still receives every key
// the file would have held, rather than whatever an old file says or nothing at all.
TEST(CloudSave, AFirstSnapshotThatCannotBeWrittenStillFillsTheStore) {
  TempDir dir{"cloud-unwritable"};
  ScriptedGameServices services;
  services.SetSignInSucceeds(false);
  // A folder where the file should be: the write's final rename fails.
  fs::create_directories(dir / "savedata.json" / "in-the-way");
  AGame game(dir, services);
  LogCapture log;
  game.Start();
  EXPECT_EQ(game.Prefs().GetInt("KEY_NOTI", -5), 1);
  // Present, and already moved on from its default -1: the first tutorial task is in place.
  EXPECT_EQ(game.Prefs().GetInt("TASK_INDEX", -5), 100);
  EXPECT_EQ(game.Prefs().GetString("_KEY_50", "absent"), "-1");
  EXPECT_TRUE(game.Prefs().HasKey("SYNCTIME"));
  EXPECT_TRUE(game.Prefs().HasKey("UUID"));
  EXPECT_GE(log.Count("could not be written", LogLevel::Warning), 1) << log.Text();
}

// The whole way with the desktop's own services: a game committed to the cloud folder by
// another machine is restored at the first sign-in of a new install, through the worker thread
// and the frame loop.
TEST(CloudSave, ANewInstallRestoresFromTheCloudFolder) {
  TempDir dir{"cloud-folder"};
  {
    SavedGameShelf other(std::make_unique<FolderCloudStorage>(dir / "data" / "cloud"));
    SavedGameMetadata g;
    ASSERT_TRUE(other.Open("savedata.json", g));
    const std::string snapshot = JsonHelper::ToJson({{"KEY_0", "4321", "S"}, {"_KEY_7", "9", "I"}}, true);
    ASSERT_TRUE(other.Commit(g, {"Saved Game at = elsewhere", 3600, {}}, std::vector<uint8_t>(snapshot.begin(), snapshot.end())));
  }
  DataDirectory files(dir / "data");
  LocalGameServices services(files);
  AGame game(dir / "data", services);
  game.App().Start();
  game.App().GetEngine().AddHook(&services);
  // Each round lets the worker finish what it was given, then a frame hands the answers over.
  for (int round = 0; round < 8; ++round) {
    services.WaitIdle();
    game.App().RunFrame(kFrame);
  }
  EXPECT_EQ(game.Prefs().GetString("KEY_0"), "4321");
  EXPECT_EQ(game.Prefs().GetInt("_KEY_7"), 9);
  EXPECT_EQ(game.Prefs().GetInt("FIRSTCLOUD"), 1);
  EXPECT_EQ(game.Gm().GetCrystal(), 9) << "the room was reloaded on the restored store";
  game.App().GetEngine().RemoveHook(&services);
}

}  // namespace
