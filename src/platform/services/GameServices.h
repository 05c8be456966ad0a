#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The game-services platform: achievements and the leaderboard (sign-in, saved games and their
// screens join as the cloud save is built). Answers arrive on the frame loop, possibly within
// the call itself.
class GameServices {
public:
  using Answer = std::function<void(bool success)>;
  virtual ~GameServices() = default;
  // Reports `percent` progress of achievement `id`.
  virtual void ReportAchievement(std::string_view id, double percent, Answer answer) = 0;
  // Reports `score` to leaderboard `id`.
  virtual void ReportScore(std::string_view id, int64_t score, Answer answer) = 0;
};
