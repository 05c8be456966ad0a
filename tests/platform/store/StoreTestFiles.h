#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

// Small helpers for the tests that look at the store's files from outside, as a crash, a
// damaged disk or another program would leave them.

inline std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::vector<std::string> FileNamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Every entry as KEY=KIND:VALUE, sorted, as the debugging commands print them.
inline std::vector<std::string> EntryTexts(const PreferenceStore& store) {
  std::vector<std::string> out;
  for (const auto& e : store.Entries()) out.push_back(e.key + "=" + PreferenceStore::FormatValue(e));
  return out;
}

// A plain SQLite connection for writing files the way some other program would.
using RawDb = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

inline RawDb OpenRaw(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  return RawDb(db, sqlite3_close_v2);
}

inline bool RawExec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

inline long long RawInt(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  long long value = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

// Copies the store's file and whatever SQLite keeps beside it into `to`, as a kill at this
// moment would leave them on disk.
inline void CopyAsACrashLeavesIt(const std::filesystem::path& db, const std::filesystem::path& to) {
  std::filesystem::create_directories(to);
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const std::filesystem::path from(db.string() + suffix);
    if (std::filesystem::exists(from))
      std::filesystem::copy_file(from, to / (db.filename().string() + suffix),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}
