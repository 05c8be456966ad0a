#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PreferenceStore;

// Rotating copies of the preference store in one folder (DATA_DIR/backups), so that a store
// that is lost or damaged can be put back as it was at a recent flush.
//
// A backup is named after the time it was made, prefs-YYYYMMDD-HHMMSS-NNN.db in UTC (NNN tells
// apart backups of one second), so the names sort by time. The rotation keeps the newest
// kKeepNewest and, for each of the kKeepDays days up to the newest backup's, the newest of that
// day. Files of other names in the folder are never touched.
class StoreBackups {
public:
  using TimePoint = std::chrono::sys_seconds;
  static constexpr int kKeepNewest = 8;
  static constexpr int kKeepDays = 7;

  struct Backup {
    std::filesystem::path file;
    TimePoint time{};
    int sequence = 0;   // NNN of the name
    uintmax_t bytes = 0;
    std::string problem;  // empty when the backup is a good store (filled by List(true) only)
  };

  explicit StoreBackups(std::filesystem::path folder);
  const std::filesystem::path& Folder() const { return folder_; }

  // Copies what `store` has flushed into a new backup stamped `now`, then rotates. A clock that
  // went back never makes a new backup sort before an older one: it takes the newest one's time.
  // On failure says why in `error` and leaves no partial file.
  bool Make(const PreferenceStore& store, std::chrono::system_clock::time_point now, std::string& error);
  // Every backup, newest first. With `check`, each is checked as a store (Problem filled in).
  std::vector<Backup> List(bool check) const;
  // Number (1 = newest, as List orders them) and details of the newest backup that is a good
  // store; nullopt when there is none.
  std::optional<std::pair<int, Backup>> NewestGood() const;

  // Puts backup `number` (as List numbers them) in place of the store in `storeFile`. The store
  // there is backed up first (into the rotation when it is readable; when not, its files are
  // copied beside the backups as unreadable-<time>.db, which nothing deletes). Refused while a
  // game has the store open. `report` says what was done; `error` why not.
  bool Restore(int number, const std::filesystem::path& storeFile, std::chrono::system_clock::time_point now,
               std::string& report, std::string& error);

  // Which of the backups, given by their times newest first, the rotation keeps.
  static std::vector<bool> Kept(const std::vector<TimePoint>& newestFirst);
  // "2026-12-23 10:00:00 UTC".
  static std::string TimeText(TimePoint time);
  // The file name of a backup made at `time`, the `sequence`th of its second.
  static std::string NameOf(TimePoint time, int sequence);
  // Whether another program holds `storeFile` open (another game, or this one elsewhere).
  static bool InUse(const std::filesystem::path& storeFile);

private:
  // Deletes the backups the rotation does not keep, and copies a crash left half-made.
  void Rotate();

  std::filesystem::path folder_;
};
