/*
 * Keeps dated copies of the preference store in one folder and puts one back on request. File
 * names carry all the bookkeeping: StampedName writes time and sequence into a name, Parse reads
 * them back, and List rebuilds the set from the folder on every call, so no index can fall out of
 * step. Make and Restore share MakeBackup for the copy, but only Make rotates afterwards. New
 * files are written under a temporary name or beside the target and renamed once whole, with
 * folder syncs so the rename outlasts a power cut.
 */
#include "platform/store/StoreBackups.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>
#include <utility>

#include "platform/runtime/Log.h"
#include "platform/store/PreferenceStore.h"

namespace {

using namespace std::chrono;

// Parse reads fixed offsets that count on these six characters, so a prefix of another length
// means moving them all.
constexpr const char* kBackupPrefix = "prefs-";
// Parse rejects this prefix, which keeps set-aside stores out of List and so out of the rotation's
// reach.
constexpr const char* kSetAsidePrefix = "unreadable-";
// prefs-YYYYMMDD-HHMMSS-NNN.db
constexpr size_t kNameLength = 28;
// The largest number three digits hold; 1000 would make the name 29 characters long and Parse
// would no longer know it.
constexpr int kMaxSequence = 999;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Reads exactly `count` decimal digits, refusing signs and spaces. The caller must have made sure
// that the range lies inside `text`; `value` is only meaningful when the result is true.
bool Digits(const std::string& text, size_t from, size_t count, int& value) {
  value = 0;
  for (size_t n = from; n < from + count; ++n) {
    if (text[n] < '0' || text[n] > '9') return false;
    value = value * 10 + (text[n] - '0');
  }
  return true;
}

std::optional<StoreBackups::Backup> Parse(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  // The length is tested first, which makes the fixed indexes below valid. In
  // prefs-20261223-100000-000.db the date starts at 6, the time at 15, the sequence at 22 and the
  // extension at 25.
  if (name.size() != kNameLength || name.rfind(kBackupPrefix, 0) != 0 || name[14] != '-' || name[21] != '-' ||
      name.compare(25, 3, ".db") != 0)
    return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, sequence = 0;
  if (!Digits(name, 6, 4, y) || !Digits(name, 10, 2, mo) || !Digits(name, 12, 2, d) || !Digits(name, 15, 2, h) ||
      !Digits(name, 17, 2, mi) || !Digits(name, 19, 2, s) || !Digits(name, 22, 3, sequence))
    return std::nullopt;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Digits alone would let through 20260230 or an hour of 24; a name that is no real time is not a
  // backup, so the rotation leaves that file alone.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  StoreBackups::Backup backup;
  backup.file = file;
  backup.time = sys_days(date) + hours{h} + minutes{mi} + seconds{s};
  backup.sequence = sequence;
  std::error_code ec;
  // A size that cannot be read does not hide the backup: `bytes` then holds the largest uintmax_t.
  backup.bytes = std::filesystem::file_size(file, ec);
  return backup;
}

std::string StampedName(const char* prefix, StoreBackups::TimePoint time, int sequence) {
  // Flooring to the day leaves a remainder that is never negative, even before 1970: one second
  // before the epoch becomes 1969-12-31 and 23:59:59.
  const auto date = floor<days>(time);
  const year_month_day ymd{date};
  const hh_mm_ss clock{time - date};
  char name[64];
  std::snprintf(name, sizeof name, "%s%04d%02u%02u-%02d%02d%02d-%03d.db", prefix, static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), sequence);
  return name;
}

// Only the years a name can hold; a clock outside them is broken, not a reason to lose order.
bool Stampable(StoreBackups::TimePoint time) {
  // A year of five digits would lengthen the name past kNameLength, and List would never find that
  // backup again.
  const year_month_day ymd{floor<days>(time)};
  return ymd.year() >= year{1970} && ymd.year() <= year{9999};
}

// A file's data and then the folder entry that names it reach the disk.
bool SyncFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Makes a rename or a new file in the folder durable. It reports nothing, as its callers have
// already made the change by then.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Whether a process other than this one holds a lock on any byte of the range. Opening and
// closing the file drops this process's own locks on it, so it is never used on a store this
// process has open.
bool LockedElsewhere(const std::filesystem::path& file, off_t start, off_t length) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  // Asking about a write lock finds shared locks too, since a write lock conflicts with both
  // kinds. F_GETLK takes no lock: it overwrites `lock` with a conflicting one, or sets l_type to
  // F_UNLCK when there is none.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

// The files SQLite may keep beside a database, each named as the database's full name plus the
// suffix.
const char* const kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace

StoreBackups::StoreBackups(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string StoreBackups::TimeText(TimePoint time) {
  const auto date = floor<days>(time);
  const year_month_day ymd{date};
  const hh_mm_ss clock{time - date};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d UTC", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::string StoreBackups::NameOf(TimePoint time, int sequence) { return StampedName(kBackupPrefix, time, sequence); }

std::vector<StoreBackups::Backup> StoreBackups::List(bool check) const {
  std::vector<Backup> backups;
  std::error_code ec;
  // A folder that does not exist sets `ec` at once, so the result is an empty list and not an
  // exception.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto backup = Parse(it->path())) backups.push_back(std::move(*backup));
  }
  std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
    // The sequence decides between backups of one second, so -001 comes before -000. Restore's
    // numbers, the rotation and MakeBackup's search for the newest all rest on this order.
    return a.time != b.time ? a.time > b.time : a.sequence > b.sequence;
  });
  // Checking opens every backup, so callers that need only names and times leave it out. Without
  // it `problem` is empty for damaged backups as well.
  if (check) {
    for (Backup& backup : backups) backup.problem = PreferenceStore::Check(backup.file).value_or("");
  }
  return backups;
}

std::optional<std::pair<int, StoreBackups::Backup>> StoreBackups::NewestGood() const {
  const auto backups = List(true);
  for (size_t n = 0; n < backups.size(); ++n) {
    // Damaged backups still count in the numbering: if the newest is bad and the next good, this
    // gives 2, the number Restore expects for it.
    if (backups[n].problem.empty()) return std::make_pair(static_cast<int>(n + 1), backups[n]);
  }
  return std::nullopt;
}

std::vector<bool> StoreBackups::Kept(const std::vector<TimePoint>& newestFirst) {
  std::vector<bool> keep(newestFirst.size(), false);
  if (newestFirst.empty()) return keep;
  // Days are counted back from the newest backup, not from the clock, so a long time without
  // playing ages nothing out.
  const auto today = floor<days>(newestFirst.front());
  std::set<sys_days> daysKept;
  for (size_t n = 0; n < newestFirst.size(); ++n) {
    if (n < static_cast<size_t>(kKeepNewest)) keep[n] = true;
    // Newest first, so the first backup met of a day is that day's newest.
    const auto date = floor<days>(newestFirst[n]);
    // With the newest backup on the 10th, the 4th is 6 days back and still counts, while the 3rd
    // is 7 back and does not. The insert comes last and succeeds once per day. It also runs for
    // backups kept by the first rule, so a day they cover gets no second copy.
    if (date <= today && today - date < days{kKeepDays} && daysKept.insert(date).second) keep[n] = true;
  }
  return keep;
}

void StoreBackups::Rotate() {
  const auto backups = List(false);
  std::vector<TimePoint> times;
  for (const Backup& b : backups) times.push_back(b.time);
  const auto keep = Kept(times);
  std::error_code ec;
  for (size_t n = 0; n < backups.size(); ++n) {
    // A backup that cannot be removed is passed over; the next rotation finds it in the list
    // again.
    if (!keep[n]) std::filesystem::remove(backups[n].file, ec);
  }
  // A copy that a crash cut short is of no use to anyone.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(std::string(".") + kBackupPrefix, 0) == 0 && name.size() > 5 &&
        name.compare(name.size() - 5, 5, ".part") == 0) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

bool StoreBackups::InUse(const std::filesystem::path& storeFile) {
  // SQLite's locks: every connection to a database in WAL mode keeps a shared lock on the
  // file's lock bytes (from 2^30, 512 bytes) and on the log index's "still in use" byte.
  constexpr off_t kLockBytes = 0x40000000;
  std::error_code ec;
  if (std::filesystem::exists(storeFile, ec) && LockedElsewhere(storeFile, kLockBytes, 512)) return true;
  const std::filesystem::path index(storeFile.string() + "-shm");
  return std::filesystem::exists(index, ec) && LockedElsewhere(index, 128, 1);
}

namespace {

// Makes one backup; the public operations decide whether the rotation follows.
bool MakeBackup(const std::filesystem::path& folder, const std::vector<StoreBackups::Backup>& existing,
                const PreferenceStore& store, system_clock::time_point now, std::filesystem::path& made,
                std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "the folder " + Quoted(folder) + " could not be made (" + ec.message() + ")";
    return false;
  }
  // Names hold whole seconds, so the time is rounded down before it is compared with the newest
  // backup's.
  auto stamp = floor<seconds>(now);
  int sequence = 0;
  // `existing` must be newest first. If the newest is 10:00:00-000, a backup at 10:00:00.7 or with
  // the clock back at 09:00 becomes 10:00:00-001. The sequence keeps rising until the clock passes
  // that second, and beyond 999 the backup is refused.
  if (!existing.empty() && stamp <= existing.front().time) {
    stamp = existing.front().time;
    sequence = existing.front().sequence + 1;
  }
  if (sequence > kMaxSequence || !Stampable(stamp)) {
    error = "no name is left for a backup at " + StoreBackups::TimeText(stamp);
    return false;
  }
  const std::string name = StoreBackups::NameOf(stamp, sequence);
  // Made under a name no listing shows, and renamed once whole: a crash never leaves half a
  // backup that looks like one.
  const auto partial = folder / ("." + name + ".part");
  // A crash may have left a file of this same name, and BackupTo is meant to write a new database.
  std::filesystem::remove(partial, ec);
  if (!store.BackupTo(partial, error)) {
    std::filesystem::remove(partial, ec);
    return false;
  }
  made = folder / name;
  std::filesystem::rename(partial, made, ec);
  if (ec) {
    // The message is built before the removal below, which reuses `ec`.
    error = "the backup could not be named " + Quoted(made) + " (" + ec.message() + ")";
    std::filesystem::remove(partial, ec);
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace

bool StoreBackups::Make(const PreferenceStore& store, system_clock::time_point now, std::string& error) {
  std::filesystem::path made;
  // Rotation follows only a backup that succeeded, so a failed one never costs an older copy.
  if (!MakeBackup(folder_, List(false), store, now, made, error)) return false;
  Rotate();
  Log::Debug("preference store backed up to " + Quoted(made));
  return true;
}

// Works in a fixed order: pick and check the backup, make sure no other process has the store
// open, keep the present store, prepare the copy, and only then swap it in. A failure before the
// swap returns with `storeFile` still in its place.
bool StoreBackups::Restore(int number, const std::filesystem::path& storeFile, system_clock::time_point now,
                           std::string& report, std::string& error) {
  const auto backups = List(true);
  if (number < 1 || static_cast<size_t>(number) > backups.size()) {
    error = backups.empty() ? "there is no backup to restore in " + Quoted(folder_)
                            : "there is no backup " + std::to_string(number) + ": " + Quoted(folder_) + " holds " +
                                  std::to_string(backups.size()) + " (1 is the newest; --list-backups shows them)";
    return false;
  }
  const Backup chosen = backups[static_cast<size_t>(number) - 1];
  if (!chosen.problem.empty()) {
    error = "backup " + std::to_string(number) + ", of " + TimeText(chosen.time) + ", cannot be restored: " + chosen.problem;
    return false;
  }
  // Must come before this process opens the store below, because the probe would drop this
  // process's own locks on it.
  if (InUse(storeFile)) {
    error = "the preference store " + Quoted(storeFile) + " is open in a running game; quit the game first";
    return false;
  }

  // The store as it is goes first into a backup of its own, so a restore can be undone.
  std::error_code ec;
  std::string kept;
  // A missing or empty file has nothing worth keeping, so both branches below are skipped and
  // `kept` stays empty. A size that cannot be read comes back as the largest value and counts as
  // present.
  const bool present = std::filesystem::exists(storeFile, ec) && std::filesystem::file_size(storeFile, ec) > 0;
  // Check returns a reason when something is wrong, so no value here means the store is readable.
  if (present && !PreferenceStore::Check(storeFile)) {
    try {
      // `current` lives only inside this block, so the store object is gone before its files are
      // replaced.
      const auto current = PreferenceStore::Open(storeFile);
      std::filesystem::path made;
      // Calls MakeBackup and not Make: a rotation here could delete the very backup about to be
      // restored.
      if (!MakeBackup(folder_, backups, *current, now, made, error)) {
        error = "the store as it is could not be backed up first, so nothing was restored: " + error;
        return false;
      }
      kept = "; the store as it was is kept as " + made.filename().string();
    } catch (const std::exception& e) {
      error = std::string("the store as it is could not be backed up first, so nothing was restored: ") + e.what();
      return false;
    }
  } else if (present) {
    // Unreadable, or not this game's at all: its files are kept exactly as they are.
    std::filesystem::create_directories(folder_, ec);
    std::string name;
    for (int sequence = 0; sequence <= kMaxSequence; ++sequence) {
      name = StampedName(kSetAsidePrefix, floor<seconds>(now), sequence);
      // Takes the first free name of this second. If all 1000 are taken, the copy below fails,
      // since copy_file does not overwrite by default, and an earlier set-aside store survives.
      if (!std::filesystem::exists(folder_ / name, ec)) break;
    }
    std::filesystem::copy_file(storeFile, folder_ / name, ec);
    for (const char* suffix : kSidecarSuffixes) {
      const std::filesystem::path side(storeFile.string() + suffix);
      // Testing `ec` first keeps the first failure from being cleared by a later copy that works.
      // The suffix goes after the whole new name, so SQLite would still match these files to the
      // copy.
      if (!ec && std::filesystem::exists(side)) std::filesystem::copy_file(side, folder_ / (name + suffix), ec);
    }
    if (ec || !SyncFile(folder_ / name)) {
      error = "the unreadable store could not be kept aside in " + Quoted(folder_) + ", so nothing was restored (" +
              ec.message() + ")";
      return false;
    }
    SyncFolder(folder_);
    kept = "; the unreadable store was kept as " + name;
  }

  // The copy is made and checked beside the store, then renamed over it in one step.
  const std::filesystem::path incoming(storeFile.string() + ".restoring");
  // Lying in the store's own folder keeps the later rename within one file system. Overwriting
  // allows for a copy left by an interrupted restore.
  std::filesystem::copy_file(chosen.file, incoming, std::filesystem::copy_options::overwrite_existing, ec);
  // The data must be on disk before the rename, or a power cut could leave the store's name on an
  // incomplete file.
  if (ec || !SyncFile(incoming)) {
    error = "backup " + std::to_string(number) + " could not be copied to " + Quoted(incoming) + " (" + ec.message() + ")";
    std::filesystem::remove(incoming, ec);
    return false;
  }
  // Reads the copy itself, as the earlier check covered only the backup it came from. The old
  // store's files are still untouched here.
  if (auto problem = PreferenceStore::Check(incoming)) {
    error = "the copy of backup " + std::to_string(number) + " did not read back: " + *problem;
    std::filesystem::remove(incoming, ec);
    return false;
  }
  // The old store's log and index belong to the file being replaced; left beside the new one
  // they would be taken for its own.
  for (const char* suffix : kSidecarSuffixes) std::filesystem::remove(storeFile.string() + suffix, ec);
  std::filesystem::rename(incoming, storeFile, ec);
  if (ec) {
    error = "the copy of backup " + std::to_string(number) + " could not replace " + Quoted(storeFile) + " (" +
            ec.message() + ")";
    return false;
  }
  // A bare file name has an empty parent path, which cannot be opened; its folder is the current
  // one.
  SyncFolder(storeFile.has_parent_path() ? storeFile.parent_path() : std::filesystem::path("."));
  report = "restored backup " + std::to_string(number) + ", of " + TimeText(chosen.time) + ", into " +
           Quoted(storeFile) + kept;
  return true;
}
