/*
 * Turns named saved games into files of a CloudStorage, with their metadata as a small JSON
 * document. Open gives out metadata marked as open, and Commit, Read and Delete refuse metadata
 * without that mark. Commit reads the stored metadata again, compares its revision with the one
 * remembered at the open, then writes bytes, cover and metadata in that order. Open, Commit and
 * List share ReadMeta, so damaged metadata is handled alike in all three.
 */
#include "platform/services/SavedGameShelf.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/io/DataReader.h"
#include "platform/runtime/Log.h"

CloudStorage::Status SavedGameShelf::ReadMeta(std::string_view name, SavedGameMetadata& out) {
  // Cleared first, so a missing or unreadable file leaves a new game here: just the name, revision
  // 0, not open.
  out = SavedGameMetadata{};
  out.name = std::string(name);
  CloudStorage::Reply r = storage_->Get(MetaName(name));
  if (r.status != CloudStorage::Status::Ok) return r.status;
  // A damaged description is no reason to lose the game: it reads as a first version, and the
  // next commit writes a whole one again.
  try {
    const nlohmann::json doc = DataReader::Parse(r.body, MetaName(name));
    if (!doc.is_object()) throw DataError(MetaName(name) + ": not an object");
    if (auto d = doc.find("description"); d != doc.end() && d->is_string()) out.description = d->get<std::string>();
    if (auto p = doc.find("playedSeconds"); p != doc.end() && p->is_number()) {
      const double v = p->get<double>();
      // A negative or infinite time would upset the comparison in Commit, so it counts as 0.
      out.playedSeconds = std::isfinite(v) && v >= 0 ? v : 0.0;
    }
    if (auto v = doc.find("revision"); v != doc.end() && v->is_number_unsigned()) out.revision = v->get<uint64_t>();
  } catch (const DataError& e) {
    Log::Warning(std::string("saved games: ") + e.what() + "; read as a first version");
  }
  return CloudStorage::Status::Ok;
}

bool SavedGameShelf::Open(std::string_view name, SavedGameMetadata& out) {
  if (!CloudStorage::IsPlainName(name)) return false;
  const CloudStorage::Status s = ReadMeta(name, out);
  // Missing goes on: a game without metadata opens as a new one, and its first commit gives it
  // revision 1.
  if (s == CloudStorage::Status::Failed) return false;
  out.isOpen = true;
  return true;
}

bool SavedGameShelf::Commit(const SavedGameMetadata& game, const SavedGameUpdate& update, const std::vector<uint8_t>& data) {
  if (!game.isOpen) return false;
  SavedGameMetadata current;
  if (ReadMeta(game.name, current) == CloudStorage::Status::Failed) return false;
  // Both conditions must hold to refuse. Opened at revision 3 and now at 4 with 120 s stored, an
  // update of 90 s is refused, while one of 120 s or 150 s is written. `game` keeps its old
  // revision, so a second commit from the same open is compared with the first one too.
  if (current.revision != game.revision && current.playedSeconds > update.playedSeconds) {
    Log::Printf(LogLevel::Info,
                "saved games: %s changed elsewhere since it was opened, with a longer played time (%.0f s against %.0f s); "
                "that version stays",
                game.name.c_str(), current.playedSeconds, update.playedSeconds);
    return false;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  if (storage_->Put(game.name, bytes) != CloudStorage::Status::Ok) return false;
  // Without a new cover the old one is removed, or Cover would go on returning the picture of an
  // earlier commit.
  const CloudStorage::Status cover =
      update.coverPng.empty()
          ? storage_->Remove(CoverName(game.name))
          : storage_->Put(CoverName(game.name),
                          std::string_view(reinterpret_cast<const char*>(update.coverPng.data()), update.coverPng.size()));
  if (cover != CloudStorage::Status::Ok) return false;
  nlohmann::ordered_json meta;
  meta["description"] = update.description;
  meta["playedSeconds"] = std::isfinite(update.playedSeconds) ? update.playedSeconds : 0.0;
  // Above both numbers, so the count does not fall back when the stored metadata is gone or
  // damaged: opened at 3 and read as 0 now, the next is 4, not 1.
  meta["revision"] = std::max(current.revision, game.revision) + 1;
  meta["cover"] = !update.coverPng.empty();
  // The replace handler swaps invalid UTF-8 in the description for a substitute character; the
  // default one would throw.
  return storage_->Put(MetaName(game.name), meta.dump(2, ' ', true, nlohmann::json::error_handler_t::replace)) ==
         CloudStorage::Status::Ok;
}

bool SavedGameShelf::Read(const SavedGameMetadata& game, std::vector<uint8_t>& out) {
  out.clear();
  if (!game.isOpen) return false;
  CloudStorage::Reply r = storage_->Get(game.name);
  if (r.status == CloudStorage::Status::Failed) return false;
  out.assign(r.body.begin(), r.body.end());
  return true;
}

bool SavedGameShelf::Delete(const SavedGameMetadata& game) {
  if (!game.isOpen) return false;
  // Each step runs only when the one before succeeded, so after a failure the metadata is still
  // there, List still shows the game and the delete can be tried again.
  return storage_->Remove(game.name) == CloudStorage::Status::Ok &&
         storage_->Remove(CoverName(game.name)) == CloudStorage::Status::Ok &&
         storage_->Remove(MetaName(game.name)) == CloudStorage::Status::Ok;
}

bool SavedGameShelf::List(std::vector<SavedGameMetadata>& out) {
  out.clear();
  std::vector<std::string> names;
  if (storage_->List(names) != CloudStorage::Status::Ok) return false;
  constexpr std::string_view kMeta = ".meta.json";
  for (const std::string& file : names) {
    // "slot1.meta.json" has 15 characters, 10 of them the ending, which leaves "slot1". A file
    // named just like the ending would leave an empty name and is passed over.
    if (file.size() <= kMeta.size() || file.compare(file.size() - kMeta.size(), kMeta.size(), kMeta) != 0) continue;
    SavedGameMetadata m;
    if (ReadMeta(std::string_view(file).substr(0, file.size() - kMeta.size()), m) == CloudStorage::Status::Ok)
      out.push_back(std::move(m));
  }
  return true;
}

std::vector<uint8_t> SavedGameShelf::Cover(std::string_view name) {
  CloudStorage::Reply r = storage_->Get(CoverName(name));
  if (r.status != CloudStorage::Status::Ok) return {};
  return std::vector<uint8_t>(r.body.begin(), r.body.end());
}
