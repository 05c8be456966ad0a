#include <benchmark/benchmark.h>
#include <unistd.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "platform/store/PreferenceStore.h"

// What one flush of the preference store costs on this disk, and what the other ways of keeping
// flushed writes in the main file would cost. The store syncs to the disk on every flush, so
// these run on a real file in the temporary folder, never in memory.

namespace {

// A store of the size a player's grows to: a few hundred keys, of which a flush rewrites a few.
constexpr int kKeys = 300;
constexpr int kKeysPerFlush = 10;

class BenchFolder {
public:
  explicit BenchFolder(const std::string& name) : dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~BenchFolder() { std::filesystem::remove_all(dir_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  std::filesystem::path operator/(const char* name) const { return dir_ / name; }

private:
  std::filesystem::path dir_;
};

// The ways of committing a flush that were weighed against each other.
enum Mode {
  kWalOnly,            // the log is merged into the main file only now and then
  kWalPassive,         // a passive checkpoint after every flush
  kWalTruncate,        // a truncating checkpoint after every flush: the log is empty between flushes
  kWalNormalTruncate,  // the same with the commit itself unsynced: the checkpoint syncs the log
  kRollbackDelete,     // the rollback journal, deleted at each commit
  kRollbackTruncate,   // the rollback journal, truncated at each commit
  kRollbackPersist,    // the rollback journal, kept and its header zeroed at each commit
};

const char* SetUpOf(Mode mode) {
  switch (mode) {
    case kWalOnly:
    case kWalPassive:
    case kWalTruncate:
      return "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=1000;";
    case kWalNormalTruncate:
      return "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    case kRollbackDelete:
      return "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
    case kRollbackTruncate:
      return "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=FULL;";
    case kRollbackPersist:
      return "PRAGMA journal_mode=PERSIST; PRAGMA synchronous=FULL;";
  }
  return "";
}

const char* CheckpointOf(Mode mode) {
  switch (mode) {
    case kWalPassive:
      return "PRAGMA wal_checkpoint(PASSIVE)";
    case kWalTruncate:
    case kWalNormalTruncate:
      return "PRAGMA wal_checkpoint(TRUNCATE)";
    default:
      return nullptr;
  }
}

// One flush as the store makes it: one immediate transaction of a few upserts.
void BM_FlushWritesOfAJournalMode(benchmark::State& state) {
  const auto mode = static_cast<Mode>(state.range(0));
  BenchFolder folder("sg-bench-flush-mode");
  sqlite3* db = nullptr;
  sqlite3_open((folder / "prefs.db").c_str(), &db);
  sqlite3_exec(db, SetUpOf(mode), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
                   "fval REAL, sval TEXT) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, sval) VALUES(?1, 2, ?2)", -1, &upsert, nullptr);
  const auto write = [&](int key, long value) {
    const std::string k = "KEY_" + std::to_string(key);
    const std::string v = std::to_string(value);
    sqlite3_reset(upsert);
    sqlite3_bind_text(upsert, 1, k.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert, 2, v.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(upsert);
  };
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int k = 0; k < kKeys; ++k) write(k, 0);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

  const char* checkpoint = CheckpointOf(mode);
  long flushes = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int n = 0; n < kKeysPerFlush; ++n) write(static_cast<int>((flushes * 7 + n * 31) % kKeys), flushes);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (checkpoint != nullptr) sqlite3_exec(db, checkpoint, nullptr, nullptr, nullptr);
    ++flushes;
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_FlushWritesOfAJournalMode)
    ->ArgName("mode")
    ->DenseRange(kWalOnly, kRollbackPersist)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The store itself, as the game flushes it.
void BM_PreferenceStoreFlush(benchmark::State& state) {
  BenchFolder folder("sg-bench-flush-store");
  auto store = PreferenceStore::Open(folder / "prefs.db");
  for (int k = 0; k < kKeys; ++k) store->SetString("KEY_" + std::to_string(k), "0");
  store->Flush();
  long flushes = 0;
  for (auto _ : state) {
    for (int n = 0; n < kKeysPerFlush; ++n)
      store->SetString("KEY_" + std::to_string((flushes * 7 + n * 31) % kKeys), std::to_string(flushes));
    store->Flush();
    ++flushes;
  }
}
BENCHMARK(BM_PreferenceStoreFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
