#include "platform/store/PreferenceStore.h"

#include "platform/runtime/Log.h"
#include "platform/store/SqliteNotices.h"
#include "platform/store/StoreError.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
// The store's in-memory table; the same type as PreferenceStore::EntryMap.
using EntryTable = std::unordered_map<std::string, std::variant<int32_t, float, std::string>, PreferenceStore::KeyHash,
                                      std::equal_to<>>;
// Rows the store could not take, by key, with what was wrong; PreferenceStore::UnreadableTable.
using SkippedTable = std::map<std::string, std::string, std::less<>>;

// Kinds as stored in the kind column; they are on disk, so they never get renumbered.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Every SQLite 3 database starts with these 16 bytes, the terminating NUL included.
constexpr std::array<char, 16> kSqliteHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// The marks in the database header that make a file this game's store: whose file it is, and
// in which format it was written. A file without them is some other program's and is refused.
constexpr int32_t kApplicationId = 0x53475053;  // "SGPS"
constexpr int32_t kFormatVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID";

static std::string Quoted(const std::filesystem::path& file) {
  return "\"" + file.string() + "\"";
}

// SQLite messages are one line already, but quick_check rows and OS errors might not be.
static std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

static StoreError NotReadable(const std::filesystem::path& file, const std::string& reason) {
  return StoreError("preference store " + Quoted(file) + " is not a readable database (" +
                        OneLine(reason) + "); it was left untouched",
                    StoreError::Reason::Damaged);
}

static StoreError CannotOpen(const std::filesystem::path& file, const std::string& reason) {
  return StoreError("preference store " + Quoted(file) + " could not be opened (" +
                    OneLine(reason) + ")");
}

static StoreError Foreign(const std::filesystem::path& file, const std::string& what) {
  return StoreError("preference store " + Quoted(file) + " is a database of some other program (" + what +
                        "), not this game's store; it was left untouched",
                    StoreError::Reason::Foreign);
}

static std::string ErrorOf(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

static Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  return Statement(stmt, sqlite3_finalize);
}

static std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // Bytes, not strlen: a value may hold a NUL.
  return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                         : std::string();
}

// A float is written twice: as REAL, so the file reads well in any SQLite tool, and as its bit
// pattern in ival, because REAL cannot hold what the bits can (NaN becomes NULL, and an
// integral -0.0 is stored as the integer 0). The bits win only while they agree with the REAL,
// so a value someone edited by hand in the REAL column is still honoured.
static float DecodeFloat(sqlite3_stmt* stmt) {
  const float fromReal = sqlite3_column_type(stmt, 3) == SQLITE_NULL
                             ? std::numeric_limits<float>::quiet_NaN()
                             : static_cast<float>(sqlite3_column_double(stmt, 3));
  if (sqlite3_column_type(stmt, 2) != SQLITE_INTEGER) return fromReal;
  const auto bits = static_cast<uint32_t>(sqlite3_column_int64(stmt, 2));
  const auto fromBits = std::bit_cast<float>(bits);
  const bool agree = fromBits == fromReal || (std::isnan(fromBits) && std::isnan(fromReal));
  return agree ? fromBits : fromReal;
}

// The entries of the prefs table; rows this version does not understand are skipped and kept
// in `skipped` with the reason, so the game can tell such a key from one never written.
static std::optional<std::string> ReadEntries(sqlite3* db, EntryTable& entries, SkippedTable& skipped) {
  Statement exists = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
  if (!exists) return ErrorOf(db, SQLITE_ERROR);
  const int found = sqlite3_step(exists.get());
  if (found == SQLITE_DONE) return std::nullopt;  // a database of ours that never got a table
  if (found != SQLITE_ROW) return ErrorOf(db, found);

  Statement select = Prepare(db, "SELECT key, kind, ival, fval, sval FROM prefs");
  if (!select) return ErrorOf(db, SQLITE_ERROR);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    std::string key = ColumnText(row, 0);
    const int64_t ival = sqlite3_column_int64(row, 2);
    switch (sqlite3_column_int(row, 1)) {
      case kKindInt:
        if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) {
          skipped.insert_or_assign(std::move(key), "an integer entry without an integer");
        } else if (ival < INT32_MIN || ival > INT32_MAX) {
          skipped.insert_or_assign(std::move(key), "an integer beyond 32 bits: " + std::to_string(ival));
        } else {
          entries.insert_or_assign(std::move(key), static_cast<int32_t>(ival));
        }
        break;
      case kKindFloat:
        entries.insert_or_assign(std::move(key), DecodeFloat(row));
        break;
      case kKindString:
        entries.insert_or_assign(std::move(key), ColumnText(row, 4));
        break;
      default:
        skipped.insert_or_assign(std::move(key), "an entry of unknown kind " + std::to_string(sqlite3_column_int64(row, 1)));
        break;
    }
  }
  if (rc != SQLITE_DONE) return ErrorOf(db, rc);
  return std::nullopt;
}

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Reads the first bytes of a non-empty file: anything but an SQLite header is refused before
// SQLite ever sees the file.
static void CheckHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CannotOpen(file, std::strerror(errno));
  std::array<char, kSqliteHeader.size()> head{};
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  if (in.gcount() != static_cast<std::streamsize>(head.size()) || head != kSqliteHeader) {
    throw NotReadable(file, "file is not a database");
  }
}

// The files SQLite keeps beside the store: the write-ahead log, its index, and the rollback
// journal (only ever there after a crash in the very first write of a new store).
static std::array<std::filesystem::path, 3> SidecarsOf(const std::filesystem::path& file) {
  return {std::filesystem::path(file.string() + "-wal"), std::filesystem::path(file.string() + "-shm"),
          std::filesystem::path(file.string() + "-journal")};
}

static std::array<bool, 3> SidecarsPresent(const std::array<std::filesystem::path, 3>& sidecars) {
  std::error_code ec;
  return {std::filesystem::exists(sidecars[0], ec), std::filesystem::exists(sidecars[1], ec),
          std::filesystem::exists(sidecars[2], ec)};
}

// Removes the side files that a look at a database creates beside it, but only those that were
// not there before we looked: a refused file is left as we found it.
static void RemoveNewSidecars(const std::array<std::filesystem::path, 3>& sidecars,
                              const std::array<bool, 3>& before) {
  std::error_code ec;
  for (size_t n = 0; n < sidecars.size(); ++n) {
    if (!before[n]) std::filesystem::remove(sidecars[n], ec);
  }
}

static uintmax_t SizeOf(const std::filesystem::path& file) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  return ec ? 0 : size;
}

// quick_check reports every broken page, one per line, after a "*** in database main ***"
// line; the first real problem is enough for a one-line message.
static std::string FirstProblem(const std::string& report) {
  size_t start = 0;
  while (start < report.size()) {
    size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    const std::string_view line(report.data() + start, end - start);
    if (!line.empty() && line.rfind("***", 0) != 0) return std::string(line);
    start = end + 1;
  }
  return report;
}

static bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  error = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return false;
}

// Runs a transaction given as text; on failure nothing of it stays.
static bool ExecTransaction(sqlite3* db, const std::string& sql, std::string& error) {
  if (Exec(db, sql.c_str(), error)) return true;
  if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

// The marks and, for a new store, the table, in one transaction.
static std::string MarkingSql(bool withTable) {
  return "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
         "; PRAGMA user_version=" + std::to_string(kFormatVersion) + "; " + (withTable ? kCreateTable + std::string("; ") : "") +
         "COMMIT";
}

// The answer of a PRAGMA that gives one integer; an SQLite result code on failure.
static int PragmaInt(sqlite3* db, const char* sql, int64_t& value) {
  Statement stmt = Prepare(db, sql);
  if (!stmt) return sqlite3_extended_errcode(db);
  const int rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_extended_errcode(db);
  value = sqlite3_column_int64(stmt.get(), 0);
  return SQLITE_OK;
}

// Whether the file holds the prefs table with the columns this game has always given it: the
// sign of a store that an earlier version wrote before stores carried their marks.
static bool HasStoreTable(sqlite3* db, const std::filesystem::path& file) {
  Statement columns = Prepare(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
  if (!columns) throw NotReadable(file, ErrorOf(db, SQLITE_ERROR));
  std::vector<std::string> names;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) names.push_back(ColumnText(columns.get(), 0));
  if (rc != SQLITE_DONE) throw NotReadable(file, ErrorOf(db, rc));
  return names == std::vector<std::string>{"key", "kind", "ival", "fval", "sval"};
}

// Opening the file read-write lets SQLite roll back the write a crash cut short, as its first
// read of the file does by itself; a read-only look could not.
static void RollBackUnfinishedWrite(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const Connection db(raw, sqlite3_close_v2);
  if (db) sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

// What the checks of an existing file found.
enum class Marks {
  Fresh,     // no file yet, or an empty one
  Ours,      // this game's store, marked
  Unmarked,  // this game's store from before stores were marked
};

// Opens the file read-only, checks that it is this game's store, runs quick_check and reads
// the table, so a damaged or foreign file is found before a read-write connection could
// recover, convert or otherwise write to it. Throws StoreError. Known limit: a look at a file
// in WAL mode may rebuild the log's index (the -shm file), as every reader of such a file
// does; the database and its log are never written.
static Marks Validate(const std::filesystem::path& file, EntryTable& entries, SkippedTable& skipped) {
  for (int attempt = 0;; ++attempt) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Connection db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) throw NotReadable(file, ErrorOf(raw, rc));
    sqlite3_extended_result_codes(db.get(), 1);

    int64_t applicationId = 0;
    int64_t version = 0;
    int marksRc = PragmaInt(db.get(), "PRAGMA application_id", applicationId);
    if (marksRc == SQLITE_OK) marksRc = PragmaInt(db.get(), "PRAGMA user_version", version);
    // A crash in the middle of the one write that does not go through the log (a new store's
    // first) left a journal to roll back before the file can be read.
    if (marksRc == SQLITE_READONLY_ROLLBACK && attempt == 0) {
      db.reset();
      RollBackUnfinishedWrite(file);
      continue;
    }
    if (marksRc != SQLITE_OK) throw NotReadable(file, ErrorOf(db.get(), marksRc));

    Marks marks = Marks::Ours;
    if (applicationId != kApplicationId) {
      if (applicationId != 0 || version != 0 || !HasStoreTable(db.get(), file)) {
        char what[64];
        if (applicationId != 0)
          std::snprintf(what, sizeof what, "application id 0x%08x", static_cast<uint32_t>(applicationId));
        else
          std::snprintf(what, sizeof what, "no table of preferences");
        throw Foreign(file, what);
      }
      marks = Marks::Unmarked;
    } else if (version > kFormatVersion || version < 1) {
      throw StoreError("preference store " + Quoted(file) + " was written in store format " + std::to_string(version) +
                           ", which this version of the game does not read (it reads format " +
                           std::to_string(kFormatVersion) + "); it was left untouched",
                       StoreError::Reason::Newer);
    }

    Statement check = Prepare(db.get(), "PRAGMA quick_check");
    if (!check) throw NotReadable(file, ErrorOf(db.get(), SQLITE_ERROR));
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) throw NotReadable(file, ErrorOf(db.get(), step));
    const std::string verdict = ColumnText(check.get(), 0);
    if (verdict != "ok") throw NotReadable(file, "damaged: " + FirstProblem(verdict));
    check.reset();
    if (auto error = ReadEntries(db.get(), entries, skipped)) throw NotReadable(file, *error);
    return marks;
  }
}

// Refuses a folder the store could not write in, before anything else is tried: SQLite would
// otherwise report it as a file it cannot open, which sends the player looking at the file.
static void CheckFolderWritable(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::string probe = (folder / (file.filename().string() + ".probe-XXXXXX")).string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    const int error = errno;
    throw StoreError("preference store " + Quoted(file) + " cannot be kept: the data directory " + Quoted(folder) +
                     " is not writable (" + std::strerror(error) + ")");
  }
  ::close(fd);
  ::unlink(probe.c_str());
}

// Carries every flushed write from the log into the main file (synced) and then empties the
// log, so that between flushes the main file alone holds the player's progress. False when
// the log could not be carried over entirely (another connection reads or writes it); the
// flushes stay safe in the log until a later checkpoint. `framesBefore` is the length of the
// log as found (the passive pass reports it; the truncating one would report 0).
static bool Checkpoint(sqlite3* db, int& framesBefore, std::string& error) {
  int log = 0;
  int done = 0;
  int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done);
  framesBefore = log;
  if (rc != SQLITE_OK) {
    error = ErrorOf(db, rc);
    return false;
  }
  if (done < log) {
    error = "a reader holds " + std::to_string(log - done) + " frames of the log";
    return false;
  }
  // Emptying it needs the write lock, which a writer elsewhere may hold: then the log keeps
  // frames that are in the main file already, and is emptied next time.
  sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return true;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file, Durability durability) {
  const char* const sync = durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
  SqliteNotices::Install();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  const bool present = std::filesystem::exists(status);
  if (present && !std::filesystem::is_regular_file(status)) {
    throw CannotOpen(file, "not a regular file");
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!present) std::filesystem::create_directories(folder, ec);
  CheckFolderWritable(file, folder);

  EntryMap entries;
  SkippedTable skipped;
  const auto sidecars = SidecarsOf(file);
  const auto sidecarsBefore = SidecarsPresent(sidecars);
  const uintmax_t logBytes = SizeOf(sidecars[0]);
  Marks marks = Marks::Fresh;
  if (present && SizeOf(file) > 0) {
    try {
      CheckHeader(file);
      marks = Validate(file, entries, skipped);
    } catch (...) {
      RemoveNewSidecars(sidecars, sidecarsBefore);
      throw;
    }
  }

  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection db(raw, sqlite3_close_v2);
  std::string error;
  bool ok = rc == SQLITE_OK;
  if (!ok) error = ErrorOf(raw, rc);
  if (ok && sqlite3_db_readonly(db.get(), "main") == 1) {
    ok = false;
    error = "the file is read-only";
  }
  // FULL makes every commit's sync survive power loss, not only a crash of the game.
  ok = ok && Exec(db.get(), sync, error);
  // A new store gets its marks and its table in its first transaction, before it turns to the
  // log: whatever moment a crash picks, no file of ours is ever without them.
  if (ok && marks == Marks::Fresh) ok = ExecTransaction(db.get(), MarkingSql(true), error);
  // WAL makes a flush one synced append to the log; the checkpoint after it carries the flush
  // into the main file, so a crash can cost at most the flush it interrupted.
  ok = ok && Exec(db.get(), "PRAGMA journal_mode=WAL", error) && Exec(db.get(), sync, error);
  // Only how long the log was matters here: a connection elsewhere may keep it from being
  // carried over now, and the first flush carries it.
  int replayed = 0;
  std::string waits;
  if (ok) Checkpoint(db.get(), replayed, waits);
  if (ok && marks == Marks::Unmarked) ok = ExecTransaction(db.get(), MarkingSql(false), error);
  ok = ok && Exec(db.get(), kCreateTable, error);
  int ignored = 0;
  if (ok && marks != Marks::Ours) Checkpoint(db.get(), ignored, waits);
  if (!ok) {
    db.reset();
    RemoveNewSidecars(sidecars, sidecarsBefore);
    throw CannotOpen(file, error);
  }
  // What became of a log that a crash left: SQLite replayed its frames, or found no complete
  // write in it (cut before its commit, or damaged) and threw it away, which it does silently.
  // Counted here, once, whichever connection did the replaying.
  if (logBytes > 0 && replayed > 0) {
    Log::Warning("preference store " + Quoted(file) + ": SQLite replayed " + std::to_string(replayed) +
                 " frames of its write-ahead log " + Quoted(sidecars[0]) + ", left by a game that did not quit cleanly");
  } else if (logBytes > 0 && replayed == 0) {
    Log::Warning("preference store " + Quoted(file) + ": SQLite discarded its write-ahead log " +
                 Quoted(sidecars[0]) + " (" + std::to_string(logBytes) +
                 " bytes that hold no complete write, unfinished or damaged); the store is as its last "
                 "complete flush left it");
  }
  if (!skipped.empty()) {
    Log::Warning("preference store " + Quoted(file) + ": ignored " + std::to_string(skipped.size()) +
                 " entries of an unknown kind");
  }
  auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(file, db.release(), std::move(entries)));
  store->durability_ = durability;
  store->unreadable_ = std::move(skipped);
  store->KeysChanged();
  return store;
}

std::optional<std::string> PreferenceStore::Check(const std::filesystem::path& file) {
  SqliteNotices::Install();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "preference store " + Quoted(file) + " is not a file";
  if (SizeOf(file) == 0) return "preference store " + Quoted(file) + " is empty";
  const auto sidecars = SidecarsOf(file);
  const auto before = SidecarsPresent(sidecars);
  EntryTable entries;
  SkippedTable skipped;
  std::optional<std::string> problem;
  try {
    CheckHeader(file);
    Validate(file, entries, skipped);
  } catch (const std::exception& e) {
    problem = e.what();
  }
  RemoveNewSidecars(sidecars, before);
  return problem;
}

bool PreferenceStore::BackupTo(const std::filesystem::path& copy, std::string& error) const noexcept {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection out(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) {
    error = ErrorOf(raw, rc);
    return false;
  }
  // A copy is as durable as its store.
  if (durability_ == Durability::ProgramEnd && !Exec(out.get(), "PRAGMA synchronous=OFF", error)) return false;
  // The online backup copies what has been flushed, page by page, under a read of its own, so
  // it never sees half of a flush.
  sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", db_, "main");
  if (backup == nullptr) {
    error = ErrorOf(out.get(), SQLITE_ERROR);
    return false;
  }
  rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    error = ErrorOf(out.get(), rc);
    return false;
  }
  // A copy is a plain file on its own, with no log beside it: it can be listed, checked or
  // copied elsewhere without anything appearing next to it.
  if (!Exec(out.get(), "PRAGMA journal_mode=DELETE", error)) return false;
  rc = sqlite3_close(out.release());
  if (rc != SQLITE_OK) {
    error = sqlite3_errstr(rc);
    return false;
  }
  return true;
}

PreferenceStore::PreferenceStore(std::filesystem::path file, sqlite3* db, EntryMap entries)
    : file_(std::move(file)), db_(db), entries_(std::move(entries)) {
  KeysChanged();
}

// Deliberately no flush: what was not flushed is lost, exactly as in a crash, so the game
// cannot come to rely on a clean shutdown.
PreferenceStore::~PreferenceStore() { sqlite3_close_v2(db_); }

int32_t PreferenceStore::GetInt(std::string_view key, int32_t def) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value != nullptr ? *value : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const auto* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(def);
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(def);
}

std::optional<PreferenceStore::PrefKind> PreferenceStore::KindOf(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return static_cast<PrefKind>(it->second.index());
}

std::optional<PreferenceStore::ValueView> PreferenceStore::Peek(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  ValueView v;
  v.kind = static_cast<PrefKind>(it->second.index());
  if (const auto* i = std::get_if<int32_t>(&it->second)) v.i = *i;
  if (const auto* f = std::get_if<float>(&it->second)) v.f = *f;
  if (const auto* t = std::get_if<std::string>(&it->second)) v.s = *t;
  return v;
}

namespace {
// Shared by every store, so that no two of them ever show the same generation.
std::atomic<uint64_t> lastGeneration{0};
}  // namespace

void PreferenceStore::KeysChanged() { generation_ = ++lastGeneration; }

void PreferenceStore::Find(const Slot& slot) const {
  const auto it = entries_.find(slot.key_);
  slot.value_ = it != entries_.end() ? &it->second : nullptr;
  const auto bad = slot.value_ || unreadable_.empty() ? unreadable_.end() : unreadable_.find(slot.key_);
  slot.unreadable_ = bad != unreadable_.end() ? &bad->second : nullptr;
  slot.generation_ = generation_;
}

std::optional<PreferenceStore::ValueView> PreferenceStore::Peek(const Slot& slot) const {
  if (slot.generation_ != generation_) Find(slot);
  if (!slot.value_) return std::nullopt;
  const Value& value = *slot.value_;
  ValueView v;
  v.kind = static_cast<PrefKind>(value.index());
  if (const auto* i = std::get_if<int32_t>(&value)) v.i = *i;
  if (const auto* f = std::get_if<float>(&value)) v.f = *f;
  if (const auto* t = std::get_if<std::string>(&value)) v.s = *t;
  return v;
}

std::string_view PreferenceStore::UnreadableEntry(const Slot& slot) const {
  if (slot.generation_ != generation_) Find(slot);
  return slot.unreadable_ ? std::string_view(*slot.unreadable_) : std::string_view();
}

std::string_view PreferenceStore::UnreadableEntry(std::string_view key) const {
  if (unreadable_.empty()) return {};
  const auto it = unreadable_.find(key);
  return it != unreadable_.end() ? std::string_view(it->second) : std::string_view();
}

void PreferenceStore::ForgetUnreadable(std::string_view key) {
  if (unreadable_.empty()) return;
  const auto it = unreadable_.find(key);
  if (it == unreadable_.end()) return;
  unreadable_.erase(it);
  KeysChanged();
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }

void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, value); }

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Reuse the buffer of a string already there: the game rewrites the same keys every few frames.
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (auto* existing = std::get_if<std::string>(&it->second)) {
      existing->assign(value);
      MarkDirty(key);
      return;
    }
  }
  Put(key, std::string(value));
}

void PreferenceStore::Put(std::string_view key, Value value) {
  ForgetUnreadable(key);
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
    KeysChanged();
  }
  MarkDirty(key);
}

const uint64_t* PreferenceStore::WatchKeys(std::vector<std::string> prefixes) {
  watches_.push_back(std::make_unique<KeyWatch>(KeyWatch{std::move(prefixes), 0}));
  return &watches_.back()->changes;
}

void PreferenceStore::Watched(std::string_view key) {
  for (const auto& w : watches_)
    for (const std::string& prefix : w->prefixes)
      if (key.starts_with(prefix)) {
        ++w->changes;
        break;
      }
}

void PreferenceStore::MarkDirty(std::string_view key) {
  Watched(key);
  // Looked up first so that rewriting a key that is already pending allocates nothing.
  if (dirty_.find(key) != dirty_.end()) return;
  if (spareDirty_.empty()) {
    dirty_.emplace(key);
    return;
  }
  auto node = std::move(spareDirty_.back());
  spareDirty_.pop_back();
  node.value().assign(key.data(), key.size());
  dirty_.insert(std::move(node));
}

void PreferenceStore::ClearDirty() {
  constexpr size_t kSpares = 1024;
  while (!dirty_.empty()) {
    auto node = dirty_.extract(dirty_.begin());
    if (spareDirty_.size() >= kSpares) continue;
    try {
      spareDirty_.push_back(std::move(node));
    } catch (const std::bad_alloc&) {
      // Only a spare lost: the node goes with `node`.
    }
  }
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  ForgetUnreadable(key);
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    entries_.erase(it);
    KeysChanged();
  }
  // Marked even when absent here: another store on the file may have written it meanwhile.
  MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
  entries_.clear();
  unreadable_.clear();
  KeysChanged();
  ClearDirty();
  clearAll_ = true;
  for (const auto& w : watches_) ++w->changes;
}

std::vector<PreferenceStore::PrefEntry> PreferenceStore::Entries() const {
  std::vector<PrefEntry> result;
  result.reserve(entries_.size());
  for (const auto& [key, value] : entries_) {
    PrefEntry entry;
    entry.key = key;
    entry.kind = static_cast<PrefKind>(value.index());
    if (const auto* i = std::get_if<int32_t>(&value)) entry.i = *i;
    if (const auto* f = std::get_if<float>(&value)) entry.f = *f;
    if (const auto* s = std::get_if<std::string>(&value)) entry.s = *s;
    result.push_back(std::move(entry));
  }
  std::sort(result.begin(), result.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return result;
}

std::string PreferenceStore::FormatValue(const PrefEntry& entry) {
  std::array<char, 64> buffer{};
  switch (entry.kind) {
    case PrefKind::Int: {
      const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), entry.i).ptr;
      return "I:" + std::string(buffer.data(), end);
    }
    case PrefKind::Float: {
      // Without a format to_chars gives the shortest text that reads back to the same float.
      const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), entry.f).ptr;
      return "F:" + std::string(buffer.data(), end);
    }
    case PrefKind::String:
      return "S:" + entry.s;
  }
  return {};
}

bool PreferenceStore::HasPendingWrites() const { return clearAll_ || !dirty_.empty(); }

bool PreferenceStore::Flush() noexcept {
  if (!HasPendingWrites()) return true;
  std::string error;
  try {
    if (WritePending(error)) {
      ClearDirty();
      clearAll_ = false;
      ++flushes_;
      // The flush is safe in the log already; the main file catches up at the next one if a
      // reader elsewhere holds the log now.
      int frames = 0;
      std::string why;
      if (!Checkpoint(db_, frames, why)) {
        Log::Debug("preference store " + Quoted(file_) + ": the log waits for the next flush (" + OneLine(why) + ")");
      }
      return true;
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Error, not Warning: until a later flush works, the player's latest progress is not on disk.
  Log::Error("preference store " + Quoted(file_) + ": flush failed (" + OneLine(error) + "); " +
             std::to_string(dirty_.size()) + " pending writes kept for the next flush");
  return false;
}

bool PreferenceStore::WritePending(std::string& error) {
  // IMMEDIATE takes the write lock up front, so a busy file fails here rather than halfway.
  // No busy timeout: a flush runs inside a frame and must not wait; the next flush retries.
  if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
  const auto fail = [&](int rc) {
    error = ErrorOf(db_, rc);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (clearAll_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(SQLITE_ERROR);
  }
  Statement upsert =
      Prepare(db_, "INSERT OR REPLACE INTO prefs(key, kind, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)");
  Statement remove = Prepare(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!upsert || !remove) return fail(SQLITE_ERROR);

  for (const std::string& key : dirty_) {
    const auto it = entries_.find(key);
    sqlite3_stmt* stmt = it != entries_.end() ? upsert.get() : remove.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (it != entries_.end()) {
      const Value& value = it->second;
      if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(stmt, 2, kKindInt);
        sqlite3_bind_int64(stmt, 3, *i);
      } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 2, kKindFloat);
        sqlite3_bind_int64(stmt, 3, std::bit_cast<uint32_t>(*f));
        sqlite3_bind_double(stmt, 4, static_cast<double>(*f));
      } else if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(stmt, 2, kKindString);
        sqlite3_bind_text64(stmt, 5, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  upsert.reset();
  remove.reset();
  if (!Exec(db_, "COMMIT", error)) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}
