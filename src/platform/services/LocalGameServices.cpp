#include "platform/services/LocalGameServices.h"

#include <nlohmann/json.hpp>

#include "platform/io/DataDirectory.h"
#include "platform/runtime/Log.h"

bool LocalGameServices::Update(const char* file, std::string_view id, double value, bool keepHighest) {
  nlohmann::json doc = nlohmann::json::object();
  if (auto text = files_.ReadText(file)) {
    doc = nlohmann::json::parse(*text, nullptr, false);
    // A damaged record file is started afresh rather than blocking every report after it.
    if (doc.is_discarded() || !doc.is_object()) {
      Log::Printf(LogLevel::Warning, "%s was unreadable; starting it again", file);
      doc = nlohmann::json::object();
    }
  }
  const std::string key(id);
  if (keepHighest && doc.contains(key) && doc[key].is_number() && doc[key].get<double>() >= value) return true;
  doc[key] = value;
  return files_.WriteText(file, doc.dump(2));
}

void LocalGameServices::ReportAchievement(std::string_view id, double percent, Answer answer) {
  const bool ok = Update("services/achievements.json", id, percent, true);
  if (answer) answer(ok);
}

void LocalGameServices::ReportScore(std::string_view id, int64_t score, Answer answer) {
  const bool ok = Update("services/leaderboards.json", id, static_cast<double>(score), true);
  if (answer) answer(ok);
}
