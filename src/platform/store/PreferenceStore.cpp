#include "platform/store/PreferenceStore.h"

#include "platform/runtime/Log.h"
#include "platform/store/StoreError.h"

#include <sqlite3.h>

#include <array>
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
using EntryTable = std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>>;

// Kinds as stored in the kind column; they are on disk, so they never get renumbered.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Every SQLite 3 database starts with these 16 bytes, the terminating NUL included.
constexpr std::array<char, 16> kSqliteHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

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
                    OneLine(reason) + "); it was left untouched");
}

static StoreError CannotOpen(const std::filesystem::path& file, const std::string& reason) {
  return StoreError("preference store " + Quoted(file) + " could not be opened (" +
                    OneLine(reason) + ")");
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

// The entries of the prefs table; rows this version does not understand are skipped and counted.
static std::optional<std::string> ReadEntries(sqlite3* db, EntryTable& entries, int& skipped) {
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
        if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || ival < INT32_MIN || ival > INT32_MAX) {
          ++skipped;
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
        ++skipped;
        break;
    }
  }
  if (rc != SQLITE_DONE) return ErrorOf(db, rc);
  return std::nullopt;
}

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

static std::array<std::filesystem::path, 2> SidecarsOf(const std::filesystem::path& file) {
  return {std::filesystem::path(file.string() + "-wal"), std::filesystem::path(file.string() + "-shm")};
}

static std::array<bool, 2> SidecarsPresent(const std::array<std::filesystem::path, 2>& sidecars) {
  std::error_code ec;
  return {std::filesystem::exists(sidecars[0], ec), std::filesystem::exists(sidecars[1], ec)};
}

// Removes the -wal and -shm files that a look at a WAL database creates beside it, but only
// those that were not there before we looked: a refused file is left as we found it.
static void RemoveNewSidecars(const std::array<std::filesystem::path, 2>& sidecars,
                              const std::array<bool, 2>& before) {
  std::error_code ec;
  for (size_t n = 0; n < sidecars.size(); ++n) {
    if (!before[n]) std::filesystem::remove(sidecars[n], ec);
  }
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

// Opens the file read-only, runs quick_check and reads the table, so a damaged file is found
// before a read-write connection could recover, convert or otherwise write to it.
static std::optional<std::string> Validate(const std::filesystem::path& file, EntryTable& entries,
                                           int& skipped) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) return ErrorOf(raw, rc);

  Statement check = Prepare(db.get(), "PRAGMA quick_check");
  if (!check) return ErrorOf(db.get(), SQLITE_ERROR);
  const int step = sqlite3_step(check.get());
  if (step != SQLITE_ROW) return ErrorOf(db.get(), step);
  const std::string verdict = ColumnText(check.get(), 0);
  if (verdict != "ok") return "damaged: " + FirstProblem(verdict);
  check.reset();
  return ReadEntries(db.get(), entries, skipped);
}

static bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  error = message != nullptr ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return false;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file, Durability durability) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  const bool present = std::filesystem::exists(status);
  if (present && !std::filesystem::is_regular_file(status)) {
    throw CannotOpen(file, "not a regular file");
  }

  EntryMap entries;
  int skipped = 0;
  const auto sidecars = SidecarsOf(file);
  const auto sidecarsBefore = SidecarsPresent(sidecars);
  if (present && std::filesystem::file_size(file, ec) > 0) {
    CheckHeader(file);
    if (auto error = Validate(file, entries, skipped)) {
      RemoveNewSidecars(sidecars, sidecarsBefore);
      throw NotReadable(file, *error);
    }
  } else if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
  }

  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string error;
  bool ok = rc == SQLITE_OK;
  if (!ok) error = ErrorOf(db, rc);
  if (ok && sqlite3_db_readonly(db, "main") == 1) {
    ok = false;
    error = "the file is read-only";
  }
  // WAL keeps a flush to one sync of an append-only log; FULL makes that sync survive power loss.
  // NORMAL leaves the syncing to the checkpoints: a flush is in the file once written, whole
  // after any crash of the program, and the file is never corrupted.
  const char* sync = durability == Durability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
  ok = ok && Exec(db, "PRAGMA journal_mode=WAL", error) && Exec(db, sync, error) && Exec(db, kCreateTable, error);
  if (!ok) {
    sqlite3_close_v2(db);
    RemoveNewSidecars(sidecars, sidecarsBefore);
    throw CannotOpen(file, error);
  }
  if (skipped > 0) {
    Log::Warning("preference store " + Quoted(file) + ": ignored " + std::to_string(skipped) +
                 " entries of an unknown kind");
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(file, db, std::move(entries)));
}

PreferenceStore::PreferenceStore(std::filesystem::path file, sqlite3* db, EntryMap entries)
    : file_(std::move(file)), db_(db), entries_(std::move(entries)) {}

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
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
  MarkDirty(key);
}

void PreferenceStore::MarkDirty(std::string_view key) {
  // Looked up first so that rewriting a key that is already pending allocates nothing.
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
  // Marked even when absent here: another store on the file may have written it meanwhile.
  MarkDirty(key);
}

void PreferenceStore::DeleteAll() {
  entries_.clear();
  dirty_.clear();
  clearAll_ = true;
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
      dirty_.clear();
      clearAll_ = false;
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
