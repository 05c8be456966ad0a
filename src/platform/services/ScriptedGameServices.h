#pragma once

#include <string>
#include <vector>

#include "platform/services/GameServices.h"

// The game services of headless runs and tests: every report is recorded, and the script
// decides whether the platform answers success.
class ScriptedGameServices final : public GameServices {
public:
  struct Report {
    std::string id;
    double value;
  };
  void ReportAchievement(std::string_view id, double percent, Answer answer) override {
    achievements_.push_back({std::string(id), percent});
    if (answer) answer(succeed_);
  }
  void ReportScore(std::string_view id, int64_t score, Answer answer) override {
    scores_.push_back({std::string(id), static_cast<double>(score)});
    if (answer) answer(succeed_);
  }
  void SetSucceed(bool succeed) { succeed_ = succeed; }
  const std::vector<Report>& Achievements() const { return achievements_; }
  const std::vector<Report>& Scores() const { return scores_; }

private:
  std::vector<Report> achievements_;
  std::vector<Report> scores_;
  bool succeed_ = true;
};
