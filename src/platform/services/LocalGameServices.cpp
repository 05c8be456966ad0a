#include "platform/services/LocalGameServices.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/io/DataDirectory.h"
#include "platform/io/DataReader.h"
#include "platform/runtime/Log.h"

bool LocalGameServices::Update(const char* file, std::string_view id, double value, bool keepHighest) {
  nlohmann::json doc = nlohmann::json::object();
  if (auto text = files_.ReadText(file)) {
    // A damaged record file is started afresh rather than blocking every report after it. It is
    // read with the data files' bounded reader: a file nested thousands deep would otherwise
    // run the writing of it back out of stack.
    std::string fault;
    try {
      doc = DataReader::Parse(*text, file);
      if (!doc.is_object()) fault = "not an object";
    } catch (const DataError& e) {
      fault = e.what();
      if (fault.rfind(std::string(file) + ": ", 0) == 0) fault.erase(0, std::strlen(file) + 2);
    }
    if (!fault.empty()) {
      // The reason may quote the damaged text; a few words of it are enough.
      size_t keep = std::min<size_t>(fault.size(), 80);
      while (keep < fault.size() && keep > 0 && (static_cast<unsigned char>(fault[keep]) & 0xC0) == 0x80) --keep;
      Log::Printf(LogLevel::Warning, "%s was unreadable (%.*s%s); starting it again", file, static_cast<int>(keep),
                  fault.c_str(), keep < fault.size() ? "..." : "");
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
