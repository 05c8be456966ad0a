#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/CloudStorage.h"
#include "platform/services/SavedGame.h"

// The saved games kept in a CloudStorage, each as three files side by side: NAME (the bytes),
// NAME.meta.json (description, played time, revision) and NAME.cover.png (the cover, when
// there is one). The metadata is written last and deleted last, so a commit or a delete cut
// off half-way leaves the last whole version described. Blocking; one caller at a time.
class SavedGameShelf {
public:
  explicit SavedGameShelf(std::unique_ptr<CloudStorage> storage) : storage_(std::move(storage)) {}

  bool Check() { return storage_->Check() == CloudStorage::Status::Ok; }
  // The game's metadata, a new empty one (revision 0) when there is none; false when the place
  // cannot be read.
  bool Open(std::string_view name, SavedGameMetadata& out);
  // Writes the game opened as `game`. When another commit came in since that open (a
  // conflict), the version with the longest played time stays: a shorter one is not written
  // and the answer is false.
  bool Commit(const SavedGameMetadata& game, const SavedGameUpdate& update, const std::vector<uint8_t>& data);
  // The bytes (empty for a game never committed); false when they cannot be read.
  bool Read(const SavedGameMetadata& game, std::vector<uint8_t>& out);
  bool Delete(const SavedGameMetadata& game);
  bool List(std::vector<SavedGameMetadata>& out);
  // The cover of the game's last commit; empty when there is none.
  std::vector<uint8_t> Cover(std::string_view name);

  CloudStorage& Storage() { return *storage_; }

  static std::string MetaName(std::string_view name) { return std::string(name) + ".meta.json"; }
  static std::string CoverName(std::string_view name) { return std::string(name) + ".cover.png"; }

private:
  // Reads NAME.meta.json into `out` (name set). Missing: a new game. Failed: unreadable place.
  CloudStorage::Status ReadMeta(std::string_view name, SavedGameMetadata& out);
  std::unique_ptr<CloudStorage> storage_;
};
