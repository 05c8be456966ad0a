/*
 * Runs saved-game work and player records along two separate paths. A saved-game call packs copies
 * of its arguments into a job for worker_; the job does the blocking work on shelf_ and returns a
 * closure holding the results, which later calls the answer. Achievements and scores skip the
 * worker: Update rewrites a whole JSON file on the caller's thread, and the answer is called
 * before the report returns. The screens read those same files back through Records.
 */
#include "platform/services/LocalGameServices.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/io/DataDirectory.h"
#include "platform/io/DataReader.h"
#include "platform/runtime/Log.h"
#include "platform/services/FolderCloudStorage.h"

LocalGameServices::LocalGameServices(DataDirectory& files)
    : LocalGameServices(files, std::make_unique<FolderCloudStorage>(files.Root() / "cloud")) {}

LocalGameServices::LocalGameServices(DataDirectory& files, std::unique_ptr<CloudStorage> savedGames)
    : files_(files), shelf_(std::move(savedGames)) {}

void LocalGameServices::Activate() {
  if (activated_) return;
  activated_ = true;
  Log::Debug("saved games in " + shelf_.Storage().Describe());
}

void LocalGameServices::Authenticate(Answer answer) {
  worker_.Post([this, answer = std::move(answer)]() -> std::function<void()> {
    const bool ok = shelf_.Check();
    // The closure holds its own copies because the job's locals are gone when it runs. An empty
    // answer is allowed and skipped.
    return [answer, ok] {
      if (answer) answer(ok);
    };
  });
}

void LocalGameServices::OpenSavedGame(std::string_view name, OpenAnswer answer) {
  // The name is copied into a string, as the characters behind the view may be gone before the job
  // runs.
  worker_.Post([this, name = std::string(name), answer = std::move(answer)]() -> std::function<void()> {
    SavedGameMetadata game;
    const bool ok = shelf_.Open(name, game);
    return [answer, ok, game] {
      if (answer) answer(ok, game);
    };
  });
}

void LocalGameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update,
                                     std::vector<uint8_t> data, Answer answer) {
  // `game` and `update` are captured by value, so the caller's objects need not outlive this call.
  worker_.Post([this, game, update, data = std::move(data), answer = std::move(answer)]() -> std::function<void()> {
    const bool ok = shelf_.Commit(game, update, data);
    return [answer, ok] {
      if (answer) answer(ok);
    };
  });
}

void LocalGameServices::ReadBinaryData(const SavedGameMetadata& game, ReadAnswer answer) {
  worker_.Post([this, game, answer = std::move(answer)]() -> std::function<void()> {
    std::vector<uint8_t> data;
    const bool ok = shelf_.Read(game, data);
    // The bytes are moved into the closure, not copied. The answer sees them by reference and must
    // copy whatever it wants to keep.
    return [answer, ok, data = std::move(data)] {
      if (answer) answer(ok, data);
    };
  });
}

void LocalGameServices::Delete(const SavedGameMetadata& game) {
  worker_.Post([this, game]() -> std::function<void()> {
    // The caller gets no answer for a delete, so a failure shows only in the log; the empty
    // function returned leaves nothing to call.
    if (!shelf_.Delete(game)) Log::Warning("saved games: " + game.name + " could not be deleted");
    return {};
  });
}

void LocalGameServices::ListSavedGames(ListAnswer answer) {
  worker_.Post([this, answer = std::move(answer)]() -> std::function<void()> {
    std::vector<SavedGameMetadata> games;
    const bool ok = shelf_.List(games);
    return [answer, ok, games = std::move(games)] {
      if (answer) answer(ok, games);
    };
  });
}

// A file that can't be read as text gives an empty object, while one that is damaged or not an
// object gives nullopt. Neither case writes to the file.
std::optional<nlohmann::json> LocalGameServices::Records(const char* file) const {
  auto text = files_.ReadText(file);
  if (!text) return nlohmann::json::object();
  // Read for the screens only; a damaged file shows nothing and is mended by the next report.
  try {
    nlohmann::json doc = DataReader::Parse(*text, file);
    if (doc.is_object()) return doc;
  } catch (const DataError&) {
  }
  return std::nullopt;
}

// Reads the file, changes one entry and writes everything back. A true result means the value was
// stored or a number at least as high was already there.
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
      // Drops the leading file name and ": " from the reason, because the warning below prints the
      // file name itself.
      if (fault.rfind(std::string(file) + ": ", 0) == 0) fault.erase(0, std::strlen(file) + 2);
    }
    // The cut at 80 bytes steps back over UTF-8 continuation bytes so that no character is split:
    // if byte 80 is the second of a three-byte character, 79 bytes are kept.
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
  // With 40 stored, a report of 25 or 40 succeeds without a write, and 60 replaces it. An entry
  // that isn't a number is overwritten.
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

std::vector<std::pair<std::string, double>> LocalGameServices::AchievementProgress() {
  std::vector<std::pair<std::string, double>> out;
  // Entries that aren't numbers are skipped; the rest come out sorted by id, the order in which
  // the JSON object keeps its keys.
  if (auto doc = Records("services/achievements.json"))
    for (auto it = doc->begin(); it != doc->end(); ++it)
      if (it->is_number()) out.emplace_back(it.key(), it->get<double>());
  return out;
}

int64_t LocalGameServices::BestScore(std::string_view id) {
  auto doc = Records("services/leaderboards.json");
  if (!doc) return -1;
  auto it = doc->find(std::string(id));
  if (it == doc->end() || !it->is_number()) return -1;
  const double v = it->get<double>();
  // The range is checked first because converting a double outside int64_t's range is undefined;
  // 9.2e18 lies just under the limit of about 9.223e18. Negative scores also read as -1.
  return v >= 0 && v < 9.2e18 ? static_cast<int64_t>(v) : -1;
}
