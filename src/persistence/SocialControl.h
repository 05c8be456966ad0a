#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/services/SavedGame.h"

class JsonManager;
class Room;
class ServicesPanel;

// The link to the game-services platform: sign-in, the one cloud saved game (whose content is
// the save snapshot), achievements reported once each, the leaderboard, and their screens.
//
// Each install takes one cloud step on its first successful sign-in: without money it takes
// the cloud's progress, with money it sends its own. Gem gains and the like upload; the data
// reset deletes the cloud game.
class SocialControl : public Component {
public:
  // The room's SocialControl, or null when the room has none (small test rooms).
  static SocialControl* Instance(Room& room);

  ServicesPanel* _ServicesPanel = nullptr;  // authored: the achievements, ranking and saves screens

  // Creation: the client is set up and sign-in starts; its answer is not used.
  void Awake() override;
  // First frame: the loading panel shows while sign-in and the first cloud step run.
  void Start() override;

  // After a successful sign-in: the install's one first cloud step, marked by "FIRSTCLOUD".
  void LoadCloudFirstTime();
  // Start the upload of the saved data, the upload with defaults, or the restore. Each stops a
  // running routine of its name first; the work runs whole at once.
  void Coroutine_SaveCloudWithSavedData();
  void Coroutine_SaveCloudWithInitData();
  void Coroutine_LoadCloud();
  // The upload of the saved data, from anywhere in the room; nothing in a room without one.
  static void Coroutine_SaveCloudWithSavedData(Room& room);
  // Stops the three routines and hides the loading panel.
  void CancelSaveLoadRoutine();
  void SaveToCloud();
  void LoadFromCloud();
  void OpenSavedGame(const std::string& fileName, bool isSave);
  void OnSavedGameOpenedToSave(bool success, const SavedGameMetadata& game);
  // Commits `saveData` with the description, the played time and a cover picture.
  void SaveGame(const SavedGameMetadata& game, std::vector<uint8_t> saveData, double totalPlayTimeSeconds);
  // A PNG of the current frame, 1024 x 700; empty when none can be taken (a headless run that
  // has not painted its sprites).
  std::vector<uint8_t> GetScreenshot();
  void OnSavedGameWritten(bool /*success*/) {}
  void OnSavedGameOpenedToLoad(bool success, const SavedGameMetadata& game);
  void LoadGameData(const SavedGameMetadata& game);
  // The restore's end: short content uploads the defaults; a snapshot is written, applied and
  // the room reloaded; content that is not a snapshot changes nothing.
  void OnSavedGameDataToWrite(bool success, const std::vector<uint8_t>& data);
  // Deletes the snapshot file and the cloud saved game.
  void DeleteCloudSave();
  void DeleteGameData(const std::string& filename);
  void DeleteSavedGame(bool success, const SavedGameMetadata& game);

  // Reports achievement `key` (a name of the build settings' "achievements") at most once per
  // run, and never again once the store marks it done.
  static void AchievementComplete(AppContext& ctx, std::string_view key);
  // Reports `score` to leaderboard `key` (a name of the build settings' "leaderboards"); the
  // double is truncated toward zero to a 64-bit integer. The answer is not used.
  static void LeaderboardRegister(AppContext& ctx, int score, std::string_view key);
  static void LeaderboardRegister(AppContext& ctx, double score, std::string_view key);
  // The achievements screen, and the screen of the total-spend leaderboard.
  static void ShowAchievement(Room& room);
  static void ShowLeaderboard(Room& room);

  // Signs in again; the answer is not used.
  void SignIn();
  // The saved-game picker: at most 5 games, no "create", with "delete". The choice is not used.
  void ShowSelectUI();
  void OnSavedGameSelected(const SavedGameMetadata& /*game*/) {}
  // The set-up steps of creation, without sign-in.
  void Init_GameService();

private:
  Routine SaveCloudWithSavedDataRoutine();
  Routine SaveCloudWithInitDataRoutine();
  Routine LoadCloudRoutine();
  // Applies and uploads the snapshot just written; when it could not be written, uploads nothing.
  void UploadSnapshot(JsonManager* json, bool written);
  void HideLoading();
  // Answers may come after the room is gone; they look here first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
