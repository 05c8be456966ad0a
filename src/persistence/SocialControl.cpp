/*
 * Moves the save snapshot between the local store and one cloud saved game, and reports
 * achievements and scores. An upload writes the snapshot file, applies it to the store, opens the
 * cloud game and commits the file's bytes. A restore opens the same game, reads its bytes, writes
 * them over the file, applies them and reloads the room. The services answer through callbacks,
 * and each answer picks the next step. Callbacks that capture this also hold a weak pointer to
 * alive_ and stop when it has expired. Start shows the loading panel, and the ends of both paths
 * hide it.
 */
#include "persistence/SocialControl.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/PrefKeys.h"
#include "core/RunStatics.h"
#include "core/SaveManager.h"
#include "persistence/JsonManager.h"
#include "persistence/PVS.h"
#include "persistence/ServicesPanel.h"
#include "platform/io/BuildSettings.h"
#include "platform/io/DataDirectory.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/RoomLoader.h"
#include "platform/services/GameServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/LocalTime.h"

namespace {
// The platform's identifier of one of the game's achievement or leaderboard names.
std::string PlatformId(AppContext& ctx, std::string_view group, std::string_view key) {
  // Without build settings the key itself is the identifier, so a report still carries a name.
  const BuildSettings* s = ctx.Service<BuildSettings>();
  return s ? s->Text(group, key, key) : std::string(key);
}

constexpr int kCoverWidth = 1024;
constexpr int kCoverHeight = 700;
// Content shorter than this is an empty or new saved game.
constexpr size_t kShortestSnapshot = 10;
}  // namespace

SocialControl* SocialControl::Instance(Room& room) { return room.Instance<SocialControl>(); }

void SocialControl::Coroutine_SaveCloudWithSavedData(Room& room) {
  if (SocialControl* s = Instance(room)) s->Coroutine_SaveCloudWithSavedData();
}

// ---------------------------------------------------------------- sign-in

void SocialControl::Init_GameService() {
  if (GameServices* services = Context().Service<GameServices>()) services->Activate();
}

// Activation comes before sign-in. The sign-in here passes no callback; Start asks again with one,
// and that answer is what leads to the first cloud step.
void SocialControl::Awake() {
  Init_GameService();
  SignIn();
}

void SocialControl::SignIn() {
  if (GameServices* services = Context().Service<GameServices>()) services->Authenticate(nullptr);
}

void SocialControl::Start() {
  GameServices* services = Context().Service<GameServices>();
  // Leaving before the panel is shown matters: with no services there would be no answer to hide
  // it again.
  if (!services) return;
  if (PVS* pvs = PVS::Instance(GetRoom())) pvs->ShowLoading(true);
  services->Authenticate([this, alive = std::weak_ptr<bool>(alive_)](bool success) {
    // The component owns alive_, so the weak pointer expires with it. This test must stay ahead of
    // any use of a member.
    if (alive.expired()) return;
    if (success)
      LoadCloudFirstTime();
    else
      HideLoading();
  });
}

void SocialControl::HideLoading() {
  if (PVS* pvs = PVS::Instance(GetRoom())) pvs->ShowLoading(false);
}

void SocialControl::LoadCloudFirstTime() {
  PreferenceStore& prefs = *Context().Prefs();
  // The default of -1 means the key was never set; any other value ends the first step here.
  if (prefs.GetInt(PrefKeys::FirstCloud, -1) != -1) {
    HideLoading();
    return;
  }
  // The mark is set and saved before the step starts, not when it succeeds. The step goes on
  // through later answers, and a failed one is not repeated at the next sign-in while the mark is
  // in the store.
  prefs.SetInt(PrefKeys::FirstCloud, 1);
  SaveManager::SaveImd(Context());
  // Money is compared as text. A missing key and a stored "0" both lead to the restore; any other
  // text, such as "250", uploads this install's progress.
  if (prefs.GetString(PrefKeys::Money, "0") == "0")
    Coroutine_LoadCloud();
  else
    Coroutine_SaveCloudWithSavedData();
}

// ---------------------------------------------------------------- the three routines

void SocialControl::Coroutine_SaveCloudWithSavedData() {
  // A routine is stopped by the name it was started with, so the names here must match those in
  // CancelSaveLoadRoutine.
  StopRoutine("SaveCloudWithSavedDataRoutine");
  StartRoutine("SaveCloudWithSavedDataRoutine", SaveCloudWithSavedDataRoutine());
}

void SocialControl::Coroutine_SaveCloudWithInitData() {
  StopRoutine("SaveCloudWithInitDataRoutine");
  StartRoutine("SaveCloudWithInitDataRoutine", SaveCloudWithInitDataRoutine());
}

void SocialControl::Coroutine_LoadCloud() {
  StopRoutine("LoadCloudRoutine");
  StartRoutine("LoadCloudRoutine", LoadCloudRoutine());
}

// An answer to a request already sent to the services still runs its handler, because the handlers
// look at alive_ and not at these routines.
void SocialControl::CancelSaveLoadRoutine() {
  StopRoutine("SaveCloudWithSavedDataRoutine");
  StopRoutine("SaveCloudWithInitDataRoutine");
  StopRoutine("LoadCloudRoutine");
  HideLoading();
}

Routine SocialControl::SaveCloudWithSavedDataRoutine() {
  // Only a snapshot written just now goes up: when the write fails, the file on disk is an older
  // one, and sending (or applying) it would put old progress over new.
  JsonManager* json = JsonManager::jsonManager(GetRoom());
  UploadSnapshot(json, json && json->PP2Json());
  // The work is done by now. This wait is what makes the function a coroutine, so it cannot simply
  // be dropped.
  co_await NextFrame();
}

Routine SocialControl::SaveCloudWithInitDataRoutine() {
  JsonManager* json = JsonManager::jsonManager(GetRoom());
  UploadSnapshot(json, json && json->PP2JsonWithInitData());
  co_await NextFrame();
}

// `json` may be null only when `written` is false. Both callers ensure this with "json && ...",
// which turns a missing JsonManager into a failed write.
void SocialControl::UploadSnapshot(JsonManager* json, bool written) {
  if (written) {
    // The store takes the snapshot before the upload starts, so defaults filled in for missing
    // keys end up in the store as well as in the cloud.
    json->ApplyWritten();
    SaveToCloud();
  } else {
    Log::Warning("cloud upload skipped: the snapshot could not be written");
    HideLoading();
  }
}

Routine SocialControl::LoadCloudRoutine() {
  LoadFromCloud();
  co_await NextFrame();
}

// ---------------------------------------------------------------- saved games

void SocialControl::SaveToCloud() {
  PVS* pvs = PVS::Instance(GetRoom());
  // The fallback equals the default of PVS::jsonFileName, so a room without a PVS works on the
  // same file and cloud game.
  OpenSavedGame(pvs ? pvs->jsonFileName : "savedata.json", true);
}

void SocialControl::LoadFromCloud() {
  PVS* pvs = PVS::Instance(GetRoom());
  OpenSavedGame(pvs ? pvs->jsonFileName : "savedata.json", false);
}

// Saving and loading share this one opening step; `isSave` only picks the handler of the answer.
// It is captured by value, so each request keeps its own direction even if another is made before
// it is answered.
void SocialControl::OpenSavedGame(const std::string& fileName, bool isSave) {
  GameServices* services = Context().Service<GameServices>();
  if (!services) {
    HideLoading();
    return;
  }
  services->OpenSavedGame(fileName, [this, isSave, alive = std::weak_ptr<bool>(alive_)](bool success,
                                                                                        const SavedGameMetadata& game) {
    if (alive.expired()) return;
    if (isSave)
      OnSavedGameOpenedToSave(success, game);
    else
      OnSavedGameOpenedToLoad(success, game);
  });
}

void SocialControl::OnSavedGameOpenedToSave(bool success, const SavedGameMetadata& game) {
  if (success) {
    DataDirectory* files = Context().Files();
    PVS* pvs = PVS::Instance(GetRoom());
    // The file is read when the opening is answered, not when it was asked for, so the snapshot on
    // disk at this moment is the one sent.
    std::optional<std::string> text = files ? files->ReadText(pvs ? pvs->jsonFileName : "savedata.json") : std::nullopt;
    if (text) {
      // The snapshot is written as ASCII (other characters as \u escapes), so its bytes are its text.
      std::vector<uint8_t> bytes(text->begin(), text->end());
      const DeviceClock* clock = Context().Clock();
      // The played time is the time of day: a conflict keeps the version saved latest in its day.
      const int64_t ticks = clock ? LocalTime::Ticks(*clock) : 0;
      // In C++ the remainder keeps the sign of the dividend, so a negative tick count needs the
      // added day. With a day of 24 units, -1 gives -1, then 23, and stays 23; 25 gives 1, then
      // 25, then 1. The result is always from 0 up to, but not including, a full day.
      const int64_t ofDay = ((ticks % LocalTime::kTicksPerDay) + LocalTime::kTicksPerDay) % LocalTime::kTicksPerDay;
      // Both sides become doubles before the division, which keeps fractions of a second. A time
      // of 18:30:00 is sent as 66600.
      SaveGame(game, std::move(bytes), static_cast<double>(ofDay) / static_cast<double>(LocalTime::kTicksPerSecond));
    } else {
      Log::Warning("cloud upload skipped: no snapshot file to send");
    }
  }
  // Success, failure and a missing file all pass here. The panel does not wait for the commit to
  // be answered.
  HideLoading();
}

void SocialControl::SaveGame(const SavedGameMetadata& game, std::vector<uint8_t> saveData, double totalPlayTimeSeconds) {
  GameServices* services = Context().Service<GameServices>();
  if (!services) return;
  SavedGameUpdate update;
  update.coverPng = GetScreenshot();
  update.playedSeconds = totalPlayTimeSeconds;
  const DeviceClock* clock = Context().Clock();
  // Without a clock the description stops after the equals sign and its blank; the commit goes
  // ahead all the same.
  update.description = "Saved Game at = " + (clock ? LocalTime::Format(*clock) : std::string());
  services->CommitUpdate(game, update, std::move(saveData), [this, alive = std::weak_ptr<bool>(alive_)](bool success) {
    if (!alive.expired()) OnSavedGameWritten(success);
  });
}

std::vector<uint8_t> SocialControl::GetScreenshot() {
  // A headless run paints its sprites only for a screenshot it was asked for; a cover is not
  // worth painting them.
  Renderer* renderer = Context().Service<Renderer>();
  if (!renderer || !Context().Service<SpriteLibrary>()) return {};
  return ScreenCapture::Png(*renderer, kCoverWidth, kCoverHeight);
}

void SocialControl::OnSavedGameOpenedToLoad(bool success, const SavedGameMetadata& game) {
  if (success)
    LoadGameData(game);
  else
    HideLoading();
}

// The panel stays up while the data is read; OnSavedGameDataToWrite hides it as its first act.
// Only the early return has to hide it here.
void SocialControl::LoadGameData(const SavedGameMetadata& game) {
  GameServices* services = Context().Service<GameServices>();
  if (!services) {
    HideLoading();
    return;
  }
  services->ReadBinaryData(game, [this, alive = std::weak_ptr<bool>(alive_)](bool success, const std::vector<uint8_t>& data) {
    if (!alive.expired()) OnSavedGameDataToWrite(success, data);
  });
}

void SocialControl::OnSavedGameDataToWrite(bool success, const std::vector<uint8_t>& data) {
  HideLoading();
  if (!success) return;
  // Uploaded snapshots are ASCII, so a zero byte or one from 0x80 up marks foreign content. The
  // test runs before the length test, so short content with such a byte ends here instead of
  // starting an upload. Empty content passes.
  for (uint8_t b : data) {
    if (b == 0 || b >= 0x80) {
      Log::Warning("the cloud saved game is not snapshot text; the store is unchanged");
      return;
    }
  }
  const std::string text(data.begin(), data.end());
  // Content of 0 to 9 bytes, for example "{}", makes this install upload its own values, with
  // defaults for missing keys. Exactly 10 bytes already counts as a snapshot.
  if (text.size() < kShortestSnapshot) {
    Coroutine_SaveCloudWithInitData();
    return;
  }
  DataDirectory* files = Context().Files();
  JsonManager* json = JsonManager::jsonManager(GetRoom());
  PVS* pvs = PVS::Instance(GetRoom());
  // The order of the tests matters: the file is overwritten only once a JsonManager is known to be
  // there to apply it.
  if (!files || !json || !files->WriteText(pvs ? pvs->jsonFileName : "savedata.json", text)) {
    Log::Warning("the cloud saved game could not be written as the snapshot; the store is unchanged");
    return;
  }
  // A snapshot that does not read is set aside by the apply and changes nothing, so the room
  // stays as it is.
  if (json->Json2PP()) GetEngine().Rooms().Load(GetRoom().Index());
}

void SocialControl::DeleteCloudSave() {
  DataDirectory* files = Context().Files();
  PVS* pvs = PVS::Instance(GetRoom());
  const std::string name = pvs ? pvs->jsonFileName : "savedata.json";
  if (files && files->Exists(name)) files->Delete(name);
  DeleteGameData(name);
}

// The services delete by metadata, not by name, so the game is opened first and the metadata of
// the answer is handed to DeleteSavedGame.
void SocialControl::DeleteGameData(const std::string& filename) {
  GameServices* services = Context().Service<GameServices>();
  if (!services) return;
  services->OpenSavedGame(filename, [this, alive = std::weak_ptr<bool>(alive_)](bool success, const SavedGameMetadata& game) {
    if (!alive.expired()) DeleteSavedGame(success, game);
  });
}

void SocialControl::DeleteSavedGame(bool success, const SavedGameMetadata& game) {
  if (!success) return;
  if (GameServices* services = Context().Service<GameServices>()) services->Delete(game);
}

// ---------------------------------------------------------------- achievements and ranking

void SocialControl::AchievementComplete(AppContext& ctx, std::string_view key) {
  // Two marks guard a report: this dictionary, by the game's name, for the current run, and the
  // store, by the platform's identifier, across runs.
  auto& handled = ctx.Get<RunStatics>().achievementDic;
  if (handled.find(key) != handled.end()) return;
  const std::string id = PlatformId(ctx, "achievements", key);
  PreferenceStore* prefs = ctx.Prefs();
  if (prefs && prefs->GetInt(id, 0) == 0) {
    if (GameServices* services = ctx.Service<GameServices>()) {
      // The callback may run after this function has returned, so it holds its own copy of `id`.
      // `ctx` is held by reference and must outlive the request.
      services->ReportAchievement(id, 100.0, [&ctx, id](bool success) {
        if (!success) return;  // tried again in the next run
        if (PreferenceStore* p = ctx.Prefs()) {
          p->SetInt(id, 1);
          SaveManager::SaveImd(ctx);
        }
      });
    }
  }
  // Set whatever happened above, even with no services or a report still unanswered, so later
  // calls in this run stop at the lookup.
  handled.emplace(std::string(key), true);
}

void SocialControl::LeaderboardRegister(AppContext& ctx, int score, std::string_view key) {
  if (GameServices* services = ctx.Service<GameServices>())
    services->ReportScore(PlatformId(ctx, "leaderboards", key), score, nullptr);
}

void SocialControl::LeaderboardRegister(AppContext& ctx, double score, std::string_view key) {
  // Truncation toward zero; scores beyond the 64-bit range report its end rather than wrap.
  int64_t s = 0;
  // NaN compares false with both limits and would reach the cast, which is undefined for it and
  // for values out of range. The limit is 2 to the power 63, one more than an int64_t holds, hence
  // ">=". So -2.7 gives -2, and 1e19 gives 9223372036854775807.
  if (std::isnan(score))
    s = 0;
  else if (score >= 9.2233720368547758e18)
    s = std::numeric_limits<int64_t>::max();
  else if (score <= -9.2233720368547758e18)
    s = std::numeric_limits<int64_t>::min();
  else
    s = static_cast<int64_t>(score);
  if (GameServices* services = ctx.Service<GameServices>())
    services->ReportScore(PlatformId(ctx, "leaderboards", key), s, nullptr);
}

void SocialControl::ShowAchievement(Room& room) {
  SocialControl* s = Instance(room);
  if (s && s->_ServicesPanel) s->_ServicesPanel->ShowAchievements();
}

void SocialControl::ShowLeaderboard(Room& room) {
  SocialControl* s = Instance(room);
  // The name goes through the same lookup as in LeaderboardRegister, so the screen asks for the
  // identifier that scores under this name are reported to.
  if (s && s->_ServicesPanel) s->_ServicesPanel->ShowLeaderboard(PlatformId(s->Context(), "leaderboards", "LB_TOTAL_SPEND"));
}

void SocialControl::ShowSelectUI() {
  if (_ServicesPanel) _ServicesPanel->ShowSavedGames("Select Saved Game", 5, false, true);
}
