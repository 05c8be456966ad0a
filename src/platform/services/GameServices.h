#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/SavedGame.h"

// The game-services platform: sign-in, saved games, achievements and the leaderboard, and what
// their screens show. Answers arrive on the frame loop, possibly within the call itself.
//
// Saved games resolve a conflict (another device committed between this one's open and commit)
// in favour of the version with the longest played time.
class GameServices {
public:
  using Answer = std::function<void(bool success)>;
  using OpenAnswer = std::function<void(bool success, const SavedGameMetadata& game)>;
  using ReadAnswer = std::function<void(bool success, const std::vector<uint8_t>& data)>;
  using ListAnswer = std::function<void(bool success, const std::vector<SavedGameMetadata>& games)>;
  virtual ~GameServices() = default;

  // Configures and activates the client, with saved games and its debug log on.
  virtual void Activate() {}
  // Signs the local player in.
  virtual void Authenticate(Answer answer) = 0;

  // Opens the saved game `name`, made empty when it does not exist yet.
  virtual void OpenSavedGame(std::string_view name, OpenAnswer answer) = 0;
  // Writes `data` and `update` to a saved game opened before.
  virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                            Answer answer) = 0;
  // The bytes of a saved game opened before (empty for a new one).
  virtual void ReadBinaryData(const SavedGameMetadata& game, ReadAnswer answer) = 0;
  // Deletes a saved game opened before.
  virtual void Delete(const SavedGameMetadata& game) = 0;
  // The saved games there are, for the picker.
  virtual void ListSavedGames(ListAnswer answer) = 0;

  // Reports `percent` progress of achievement `id`.
  virtual void ReportAchievement(std::string_view id, double percent, Answer answer) = 0;
  // Reports `score` to leaderboard `id`.
  virtual void ReportScore(std::string_view id, int64_t score, Answer answer) = 0;
  // What the achievements screen shows: the progress reported for each achievement so far.
  virtual std::vector<std::pair<std::string, double>> AchievementProgress() = 0;
  // What a leaderboard's screen shows: the best score reported to `id`, -1 when none.
  virtual int64_t BestScore(std::string_view id) = 0;
};
