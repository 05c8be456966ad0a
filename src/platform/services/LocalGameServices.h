#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/FrameHook.h"
#include "platform/services/CloudStorage.h"
#include "platform/services/GameServices.h"
#include "platform/services/SavedGameShelf.h"
#include "platform/services/ServiceWorker.h"

class DataDirectory;

// The game services of the desktop build. Achievements and best scores are kept in the
// player's data directory (services/achievements.json, services/leaderboards.json) and answer
// at once. Saved games live in a CloudStorage (a folder, by default DATA_DIR/cloud/, or a
// WebDAV collection); their work runs on a worker thread and the answers come on the frame
// loop, when the engine this is hooked into settles. Sign-in succeeds when that place can be
// reached.
class LocalGameServices final : public GameServices, public FrameHook {
public:
  // Saved games in DATA_DIR/cloud/.
  explicit LocalGameServices(DataDirectory& files);
  LocalGameServices(DataDirectory& files, std::unique_ptr<CloudStorage> savedGames);

  void Activate() override;
  void Authenticate(Answer answer) override;
  void OpenSavedGame(std::string_view name, OpenAnswer answer) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                    Answer answer) override;
  void ReadBinaryData(const SavedGameMetadata& game, ReadAnswer answer) override;
  void Delete(const SavedGameMetadata& game) override;
  void ListSavedGames(ListAnswer answer) override;
  void ReportAchievement(std::string_view id, double percent, Answer answer) override;
  void ReportScore(std::string_view id, int64_t score, Answer answer) override;
  std::vector<std::pair<std::string, double>> AchievementProgress() override;
  int64_t BestScore(std::string_view id) override;

  // Hands the saved games' answers to the game.
  void OnSettled() override {
    if (answerInStep_) worker_.WaitIdle();
    worker_.Deliver();
  }
  // Every answer reaches the game at the first settled frame after it was asked, however long
  // the work took: a recorded session then replays frame for frame.
  void AnswerInStep(bool on) { answerInStep_ = on; }
  // Blocks until the saved-game work posted so far has run; its answers still wait for
  // OnSettled. Tests and tools only.
  void WaitIdle() { worker_.WaitIdle(); }

private:
  bool Update(const char* file, std::string_view id, double value, bool keepHighest);
  std::optional<nlohmann::json> Records(const char* file) const;
  DataDirectory& files_;
  SavedGameShelf shelf_;  // touched only on the worker thread
  bool activated_ = false;
  bool answerInStep_ = false;
  ServiceWorker worker_;  // last, so its thread has stopped before the shelf goes
};
