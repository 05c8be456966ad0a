#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/LogCapture.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreError.h"
#include "platform/store/StoreTestFiles.h"
#include "support/TempDir.h"

// The store's files as crashes, damage and other programs leave them.

namespace {

constexpr long long kStoreApplicationId = 0x53475053;

class PreferenceStoreFilesTest : public ::testing::Test {
protected:
  std::filesystem::path Db() const { return dir_ / "prefs.db"; }
  TempDir dir_{"prefs-files"};
};

// Five flushes, each raising "flush" and adding its own key, so what survives shows which
// flushes did.
void FlushFiveTimes(PreferenceStore& store) {
  for (int n = 1; n <= 5; ++n) {
    store.SetInt("flush", n);
    store.SetString("f" + std::to_string(n), std::string(300, static_cast<char>('a' + n)));
    ASSERT_TRUE(store.Flush());
  }
}

void ExpectFlushesUpTo(const PreferenceStore& store, int last) {
  EXPECT_EQ(store.GetInt("flush"), last);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(store.HasKey("f" + std::to_string(n)), n <= last) << "f" << n;
}

// One byte of a file changed in place.
void FlipByte(const std::filesystem::path& file, size_t at) {
  std::string bytes = ReadFileBytes(file);
  ASSERT_LT(at, bytes.size()) << file;
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
  WriteFileBytes(file, bytes);
}

struct LogDamage {
  const char* name;
  std::function<void(const std::filesystem::path& wal)> damage;
};

const std::vector<LogDamage>& LogDamages() {
  static const std::vector<LogDamage> damages = {
      {"the magic number", [](const std::filesystem::path& wal) { FlipByte(wal, 0); }},
      {"the format version", [](const std::filesystem::path& wal) { FlipByte(wal, 5); }},
      {"the page size", [](const std::filesystem::path& wal) { FlipByte(wal, 10); }},
      {"a salt", [](const std::filesystem::path& wal) { FlipByte(wal, 17); }},
      {"the header checksum", [](const std::filesystem::path& wal) { FlipByte(wal, 25); }},
      {"a page of the first frame", [](const std::filesystem::path& wal) { FlipByte(wal, 32 + 24 + 100); }},
      {"cut inside its header",
       [](const std::filesystem::path& wal) { std::filesystem::resize_file(wal, 20); }},
  };
  return damages;
}

}  // namespace

// After a flush returns, the files beside the store hold nothing the main file lacks: however
// they are damaged afterwards, every flush is still there.
TEST_F(PreferenceStoreFilesTest, DamagedSideFilesAfterAFlushLoseNothing) {
  auto store = PreferenceStore::Open(Db());
  FlushFiveTimes(*store);
  store->SetInt("pending", 1);  // never flushed: a crash now loses it, and only it
  const auto crashed = dir_ / "crashed";
  CopyAsACrashLeavesIt(Db(), crashed);
  const auto wal = crashed / "prefs.db-wal";
  ASSERT_TRUE(std::filesystem::exists(wal));

  for (const LogDamage& d : LogDamages()) {
    SCOPED_TRACE(d.name);
    const auto copy = dir_ / "copy";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(crashed, copy);
    // An empty log has no header to damage: garbage in its place is the worst a disk can do.
    if (std::filesystem::file_size(copy / "prefs.db-wal") < 64) WriteFileBytes(copy / "prefs.db-wal", std::string(4096, 'x'));
    d.damage(copy / "prefs.db-wal");
    LogCapture log;
    auto reopened = PreferenceStore::Open(copy / "prefs.db");
    ExpectFlushesUpTo(*reopened, 5);
    EXPECT_FALSE(reopened->HasKey("pending"));
    EXPECT_EQ(log.Count("discarded its write-ahead log", LogLevel::Warning), 1) << log.Text();
  }
}

// A crash between a flush's commit and its checkpoint leaves that one flush in the log only.
// Damage to the log then costs that flush, never an earlier one, and the log says so.
TEST_F(PreferenceStoreFilesTest, ADamagedLogLosesAtMostTheFlushItHeld) {
  {
    auto store = PreferenceStore::Open(Db());
    FlushFiveTimes(*store);
    store->SetInt("flush", 4);  // the last flush is taken back, then made again below
    store->DeleteKey("f5");
    ASSERT_TRUE(store->Flush());
  }
  // The fifth flush again, committed to the log by a writer that never checkpoints, and the
  // files copied before it closes: what a kill right after the commit leaves.
  const auto crashed = dir_ / "crashed";
  {
    RawDb db = OpenRaw(Db());
    ASSERT_TRUE(RawExec(db.get(), "PRAGMA wal_autocheckpoint=0"));
    ASSERT_TRUE(RawExec(db.get(), "BEGIN IMMEDIATE; UPDATE prefs SET ival=5 WHERE key='flush'; "
                                  "INSERT INTO prefs(key, kind, sval) VALUES('f5', 2, '" +
                                      std::string(300, 'f') + "'); COMMIT"));
    CopyAsACrashLeavesIt(Db(), crashed);
  }
  ASSERT_GT(std::filesystem::file_size(crashed / "prefs.db-wal"), 64u);

  {
    SCOPED_TRACE("an intact log");
    const auto copy = dir_ / "intact";
    std::filesystem::copy(crashed, copy);
    LogCapture log;
    ExpectFlushesUpTo(*PreferenceStore::Open(copy / "prefs.db"), 5);
    EXPECT_EQ(log.Count("frames of its write-ahead log", LogLevel::Warning), 1) << log.Text();
    EXPECT_EQ(log.Count("discarded"), 0) << log.Text();
  }
  for (const LogDamage& d : LogDamages()) {
    SCOPED_TRACE(d.name);
    const auto copy = dir_ / "copy";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(crashed, copy);
    d.damage(copy / "prefs.db-wal");
    LogCapture log;
    auto reopened = PreferenceStore::Open(copy / "prefs.db");
    ExpectFlushesUpTo(*reopened, 4);
    EXPECT_EQ(log.Count("discarded its write-ahead log \"" + (copy / "prefs.db-wal").string() + "\"", LogLevel::Warning), 1)
        << log.Text();
    // The store goes on as usual from there.
    reopened->SetInt("flush", 6);
    ASSERT_TRUE(reopened->Flush());
    reopened.reset();
    EXPECT_EQ(PreferenceStore::Open(copy / "prefs.db")->GetInt("flush"), 6);
  }
}

// The one write that does not go through the log is a new store's first; a crash inside it
// leaves a journal that must be rolled back, not a file refused as damaged.
TEST_F(PreferenceStoreFilesTest, AnUnfinishedWriteInTheRollbackJournalIsRolledBack) {
  {
    auto store = PreferenceStore::Open(Db());
    store->SetString("kept", "yes");
    ASSERT_TRUE(store->Flush());
  }
  const auto crashed = dir_ / "crashed";
  {
    RawDb db = OpenRaw(Db());
    ASSERT_TRUE(RawExec(db.get(), "PRAGMA journal_mode=DELETE"));
    // A tiny cache makes SQLite write pages into the main file before the commit, as a big
    // write does: the journal is then all that can undo them.
    ASSERT_TRUE(RawExec(db.get(), "PRAGMA cache_size=2; BEGIN; "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                  "INSERT INTO prefs(key, kind, sval) SELECT 'junk' || i, 2, hex(randomblob(60)) FROM n; "
                                  "UPDATE prefs SET sval='no' WHERE key='kept'"));
    CopyAsACrashLeavesIt(Db(), crashed);
    ASSERT_TRUE(RawExec(db.get(), "ROLLBACK"));
  }
  ASSERT_TRUE(std::filesystem::exists(crashed / "prefs.db-journal"));
  LogCapture log;
  auto store = PreferenceStore::Open(crashed / "prefs.db");
  EXPECT_EQ(EntryTexts(*store), std::vector<std::string>{"kept=S:yes"});
  EXPECT_EQ(log.Count("rolled back an unfinished write", LogLevel::Warning), 1) << log.Text();
}

TEST_F(PreferenceStoreFilesTest, ANewStoreCarriesTheGamesMarksFromItsFirstWrite) {
  PreferenceStore::Open(Db());
  RawDb db = OpenRaw(Db());
  EXPECT_EQ(RawInt(db.get(), "PRAGMA application_id"), kStoreApplicationId);
  EXPECT_EQ(RawInt(db.get(), "PRAGMA user_version"), 1);
  EXPECT_EQ(RawInt(db.get(), "SELECT count(*) FROM prefs"), 0);
}

// Stores written before they carried marks have the game's table and nothing else of note:
// they are the player's progress and are kept, and marked from then on.
TEST_F(PreferenceStoreFilesTest, AStoreFromBeforeTheMarksIsReadAndMarked) {
  {
    RawDb db = OpenRaw(Db());
    ASSERT_TRUE(RawExec(db.get(), "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                  "kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT) WITHOUT ROWID; "
                                  "INSERT INTO prefs(key, kind, sval) VALUES('KEY_0', 2, '1370000')"));
  }
  EXPECT_EQ(PreferenceStore::Open(Db())->GetString("KEY_0"), "1370000");
  RawDb db = OpenRaw(Db());
  EXPECT_EQ(RawInt(db.get(), "PRAGMA application_id"), kStoreApplicationId);
  EXPECT_EQ(RawInt(db.get(), "PRAGMA user_version"), 1);
}

struct ForeignCase {
  const char* name;
  const char* sql;
  StoreError::Reason reason;
  const char* says;
};

TEST_F(PreferenceStoreFilesTest, ADatabaseThatIsNotThisGamesStoreIsRefusedUntouched) {
  const std::string prefsTable =
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT) "
      "WITHOUT ROWID; INSERT INTO prefs(key, kind, ival) VALUES('_KEY_7', 0, 5);";
  const std::vector<ForeignCase> cases = {
      {"a table of its own", "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes VALUES(1, 'x');",
       StoreError::Reason::Foreign, "no table of preferences"},
      {"no tables at all", "PRAGMA user_version=0; CREATE TABLE t(x); DROP TABLE t;", StoreError::Reason::Foreign,
       "no table of preferences"},
      {"a table called prefs, of other columns", "CREATE TABLE prefs(name TEXT, value TEXT);",
       StoreError::Reason::Foreign, "no table of preferences"},
      {"the game's table under another program's id", "PRAGMA application_id=305419896;", StoreError::Reason::Foreign,
       "application id 0x12345678"},
      {"the game's table with a version of its own", "PRAGMA user_version=7;", StoreError::Reason::Foreign,
       "no table of preferences"},
      {"the game's marks in a later format", "PRAGMA application_id=1397182547; PRAGMA user_version=2;",
       StoreError::Reason::Newer, "store format 2"},
  };
  for (const bool inWalMode : {false, true}) {
    for (const ForeignCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inWalMode ? ", with a log beside it" : ""));
      const auto folder = dir_ / "foreign";
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      const auto file = folder / "prefs.db";
      const bool hasPrefs = std::string(c.name).find("game's") != std::string::npos;
      {
        RawDb db = OpenRaw(file);
        if (inWalMode) {
          ASSERT_TRUE(RawExec(db.get(), "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0"));
        }
        ASSERT_TRUE(RawExec(db.get(), (hasPrefs ? prefsTable : std::string()) + c.sql));
        // A program that is killed leaves its log beside the file; copy it before it closes.
        if (inWalMode) CopyAsACrashLeavesIt(file, dir_ / "kept");
      }
      if (inWalMode) {
        std::filesystem::remove_all(folder);
        std::filesystem::rename(dir_ / "kept", folder);
      }
      const auto before = FileNamesIn(folder);
      std::vector<std::string> bytes;
      for (const auto& name : before) bytes.push_back(ReadFileBytes(folder / name));

      LogCapture log;
      try {
        PreferenceStore::Open(file);
        ADD_FAILURE() << "took over a database of another program";
      } catch (const StoreError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.GetReason(), c.reason) << message;
        EXPECT_NE(message.find("\"" + file.string() + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find("left untouched"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      }
      EXPECT_EQ(FileNamesIn(folder), before) << "files appeared or went";
      // The log's index is SQLite's to rebuild on any look at the file; the rest is the data.
      for (size_t n = 0; n < before.size(); ++n) {
        if (before[n] != "prefs.db-shm") {
          EXPECT_TRUE(ReadFileBytes(folder / before[n]) == bytes[n]) << before[n];
        }
      }
    }
  }
}

// Root may write anywhere, so the check runs in a child that gives up root first.
TEST_F(PreferenceStoreFilesTest, AFolderThatCannotBeWrittenIsNamedAsSuch) {
  const auto folder = dir_ / "locked";
  std::filesystem::create_directories(folder);
  {
    auto store = PreferenceStore::Open(folder / "prefs.db");
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
  }
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "a store already there" : "no store yet");
    if (!present) std::filesystem::remove(folder / "prefs.db");
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      std::string message = "opened";
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) message = "could not give up root";
      if (message == "opened") {
        try {
          PreferenceStore::Open(folder / "prefs.db");
        } catch (const std::exception& e) {
          message = e.what();
        }
      }
      if (::write(pipeEnds[1], message.data(), message.size()) < 0) ::_exit(2);
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_NE(message.find("the data directory \"" + folder.string() + "\" is not writable"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("not a readable database"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST_F(PreferenceStoreFilesTest, ABackupHoldsWhatWasFlushedAndNothingBesideIt) {
  auto store = PreferenceStore::Open(Db());
  store->SetInt("a", 1);
  store->SetString("b", "two");
  ASSERT_TRUE(store->Flush());
  store->SetInt("a", 99);  // pending: not in the copy
  const auto copy = dir_ / "copies" / "copy.db";
  std::filesystem::create_directories(copy.parent_path());
  std::string error;
  ASSERT_TRUE(store->BackupTo(copy, error)) << error;
  EXPECT_EQ(FileNamesIn(copy.parent_path()), std::vector<std::string>{"copy.db"});
  {
    RawDb db = OpenRaw(copy);
    EXPECT_EQ(RawInt(db.get(), "PRAGMA application_id"), kStoreApplicationId);
  }
  const auto read = dir_ / "read";
  std::filesystem::create_directories(read);
  std::filesystem::copy_file(copy, read / "prefs.db");
  EXPECT_EQ(EntryTexts(*PreferenceStore::Open(read / "prefs.db")), (std::vector<std::string>{"a=I:1", "b=S:two"}));
}
