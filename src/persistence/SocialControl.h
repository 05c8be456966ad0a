#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Component.h"

class Room;

// The link to the game-services platform. Achievements and the leaderboard report are here;
// sign-in and the cloud saved game join with the cloud save.
class SocialControl : public Component {
public:
  // The room's SocialControl, or null when the room has none.
  static SocialControl* Instance(Room& room);

  // Reports achievement `key` (a name of the build settings' "achievements") at most once per
  // run, and never again once the store marks it done.
  static void AchievementComplete(AppContext& ctx, std::string_view key);
  // Reports `score` to leaderboard `key` (a name of the build settings' "leaderboards"); the
  // double is truncated toward zero to a 64-bit integer. The answer is not used.
  static void LeaderboardRegister(AppContext& ctx, int score, std::string_view key);
  static void LeaderboardRegister(AppContext& ctx, double score, std::string_view key);

  // Starts the upload of the saved data (with the cloud save; nothing to upload to before).
  void Coroutine_SaveCloudWithSavedData() {}
  // Same, reached from anywhere in the room; does nothing in a room without a SocialControl.
  static void Coroutine_SaveCloudWithSavedData(Room& room);
  // Deletes the snapshot file and the cloud saved game (with the cloud save).
  void DeleteCloudSave() {}
};
