#include "persistence/SocialControl.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/RunStatics.h"
#include "core/SaveManager.h"
#include "platform/io/BuildSettings.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Room.h"
#include "platform/services/GameServices.h"
#include "platform/store/PreferenceStore.h"

namespace {
// The platform's identifier of one of the game's achievement or leaderboard names.
std::string PlatformId(AppContext& ctx, std::string_view group, std::string_view key) {
  const BuildSettings* s = ctx.Service<BuildSettings>();
  return s ? s->Text(group, key, key) : std::string(key);
}
}  // namespace

SocialControl* SocialControl::Instance(Room& room) { return room.Instance<SocialControl>(); }

void SocialControl::Coroutine_SaveCloudWithSavedData(Room& room) {
  if (SocialControl* s = Instance(room)) s->Coroutine_SaveCloudWithSavedData();
}

void SocialControl::AchievementComplete(AppContext& ctx, std::string_view key) {
  auto& handled = ctx.Get<RunStatics>().achievementDic;
  if (handled.find(key) != handled.end()) return;
  const std::string id = PlatformId(ctx, "achievements", key);
  PreferenceStore* prefs = ctx.Prefs();
  if (prefs && prefs->GetInt(id, 0) == 0) {
    if (GameServices* services = ctx.Service<GameServices>()) {
      services->ReportAchievement(id, 100.0, [&ctx, id](bool success) {
        if (!success) return;  // tried again in the next run
        if (PreferenceStore* p = ctx.Prefs()) {
          p->SetInt(id, 1);
          SaveManager::SaveImd(ctx);
        }
      });
    }
  }
  handled.emplace(std::string(key), true);
}

void SocialControl::LeaderboardRegister(AppContext& ctx, int score, std::string_view key) {
  if (GameServices* services = ctx.Service<GameServices>())
    services->ReportScore(PlatformId(ctx, "leaderboards", key), score, nullptr);
}

void SocialControl::LeaderboardRegister(AppContext& ctx, double score, std::string_view key) {
  // Truncation toward zero; scores beyond the 64-bit range report its end rather than wrap.
  int64_t s = 0;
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
