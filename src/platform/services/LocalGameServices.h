#pragma once

#include <string>

#include "platform/services/GameServices.h"

class DataDirectory;

// The game services of the desktop build: achievements and best scores are kept in the
// player's data directory (services/achievements.json, services/leaderboards.json).
class LocalGameServices final : public GameServices {
public:
  explicit LocalGameServices(DataDirectory& files) : files_(files) {}
  void ReportAchievement(std::string_view id, double percent, Answer answer) override;
  void ReportScore(std::string_view id, int64_t score, Answer answer) override;

private:
  bool Update(const char* file, std::string_view id, double value, bool keepHighest);
  DataDirectory& files_;
};
