/*
 * Runs StoreBackups against real store files in a temporary folder and checks which copies a
 * rotation keeps, how they are named, what a copy holds, and when a restore goes ahead or is
 * refused. The restore tests write a store, back it up, change or damage something, then restore
 * and read the entries back. Times are passed in, not taken from the system clock, so names and
 * messages can be compared literally. Backups are numbered from 1, the newest, so a number can
 * mean another file once a new backup is made.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreBackups.h"
#include "platform/store/StoreTestFiles.h"
#include "support/TempDir.h"

using namespace std::chrono;
using TimePoint = StoreBackups::TimePoint;

namespace {

// 23 December 2026, 23:00 UTC: late in a day, so hours before it stay on that day.
const TimePoint kBase = sys_days{year{2026} / December / 23} + hours{23};

std::vector<std::string> BackupNames(const StoreBackups& backups) {
  std::vector<std::string> names;
  for (const auto& b : backups.List(false)) names.push_back(b.file.filename().string());
  return names;
}

class StoreBackupsTest : public ::testing::Test {
protected:
  std::filesystem::path Db() const { return dir_ / "prefs.db"; }
  std::filesystem::path Folder() const { return dir_ / "backups"; }

  // A store holding `entries` (KEY=I:n or KEY=S:text), flushed and closed.
  void WriteStore(const std::vector<std::pair<std::string, std::string>>& entries, bool replace = true) {
    auto store = PreferenceStore::Open(Db());
    if (replace) store->DeleteAll();
    for (const auto& [key, value] : entries) {
      // Only I: makes an integer; for the rest the first two characters are dropped unread, so
      // S:1129.05 stores the text 1129.05. A value shorter than two characters makes substr throw.
      if (value.rfind("I:", 0) == 0)
        store->SetInt(key, std::stoi(value.substr(2)));
      else
        store->SetString(key, value.substr(2));
    }
    ASSERT_TRUE(store->Flush());
  }

  void BackUpAt(StoreBackups& backups, system_clock::time_point at) {
    auto store = PreferenceStore::Open(Db());
    std::string error;
    ASSERT_TRUE(backups.Make(*store, at, error)) << error;
  }

  TempDir dir_{"backups"};
};

struct RotationCase {
  const char* name;
  std::vector<double> hoursBeforeNewest;  // newest first
  std::vector<bool> kept;
};

}  // namespace

// Kept works on times alone and joins two rules: the newest eight stay, and so does the newest of
// each UTC day back to day -6. In the last case .8 and .9 hours meet neither rule, 24 to 144 hours
// are each the newest of their day and stay, and 168 hours, a full week, goes. With one a day, the
// same 168 hours is the eighth newest and stays.
TEST(StoreBackupsRotation, KeepsTheNewestEightAndTheNewestOfEachDayForAWeek) {
  const std::vector<RotationCase> cases = {
      {"none", {}, {}},
      {"ten within the hour", {0, .1, .2, .3, .4, .5, .6, .7, .8, .9}, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
      {"two a day for a fortnight's end",
       // Each earlier day at 22:00 and 10:00; the newest at 23:00 on day 0.
       {0, 25, 37, 49, 61, 73, 85, 97, 109, 121, 133, 145, 157, 169, 181},
       // newest 8: day 0, -1 (two), -2 (two), -3 (two), -4 at 22:00; then only each day's
       // newest up to day -6; day -7 is a week old.
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0}},
      {"a long gap", {0, 24 * 30}, {1, 1}},
      {"one a day for twelve days", {0, 24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264},
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
      {"many today, one on each of the days before",
       {0, .1, .2, .3, .4, .5, .6, .7, .8, .9, 24, 48, 72, 96, 120, 144, 168},
       {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0}},
  };
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TimePoint> times;
    for (double h : c.hoursBeforeNewest) times.push_back(kBase - seconds{static_cast<long>(h * 3600)});
    EXPECT_EQ(StoreBackups::Kept(times), c.kept);
  }
}

// A name is a UTC second plus a three-digit number. A backup that is not in a later second than
// the newest one takes that one's second and the next number: 300 ms later gives 230000-001, and
// five hours earlier gives 230000-002 instead of 180000-000. Sorting by name thus gives the order
// in which they were made.
TEST_F(StoreBackupsTest, NamesFollowTheTimeAndKeepTheirOrderWhenTheClockGoesBack) {
  WriteStore({{"a", "I:1"}});
  StoreBackups backups(Folder());
  BackUpAt(backups, kBase);
  BackUpAt(backups, kBase + milliseconds{300});  // the same second
  BackUpAt(backups, kBase - hours{5});           // the clock was put back
  BackUpAt(backups, kBase + hours{1});
  EXPECT_EQ(BackupNames(backups), (std::vector<std::string>{
                                      "prefs-20261224-000000-000.db",
                                      "prefs-20261223-230000-002.db",
                                      "prefs-20261223-230000-001.db",
                                      "prefs-20261223-230000-000.db",
                                  }));
  EXPECT_EQ(StoreBackups::TimeText(backups.List(false).front().time), "2026-12-24 00:00:00 UTC");
  EXPECT_EQ(FileNamesIn(Folder()).size(), 4u) << "a backup left a file beside it";
}

TEST_F(StoreBackupsTest, EachBackupRotatesAndLeavesOtherFilesAlone) {
  WriteStore({{"a", "I:1"}});
  // WriteFileBytes does not create folders and reports no failure, so the folder must exist first.
  std::filesystem::create_directories(Folder());
  for (const char* other : {"notes.txt", "prefs-mine.db", "unreadable-20260101-000000-000.db"})
    WriteFileBytes(Folder() / other, "the player's own");
  // What an interrupted copy leaves; unlike the files above, it must be gone after the backups
  // below.
  WriteFileBytes(Folder() / ".prefs-20261201-000000-000.db.part", "half a copy");
  StoreBackups backups(Folder());
  // Oldest first: the other way round, each backup would be earlier than the newest and take its
  // second. Twelve are made, and each call rotates.
  for (int day = 11; day >= 0; --day) BackUpAt(backups, kBase - days{day});

  std::vector<std::string> expected;
  for (int day = 0; day < StoreBackups::kKeepNewest; ++day) expected.push_back(StoreBackups::NameOf(kBase - days{day}, 0));
  EXPECT_EQ(BackupNames(backups), expected);
  for (const char* other : {"notes.txt", "prefs-mine.db", "unreadable-20260101-000000-000.db"})
    EXPECT_EQ(ReadFileBytes(Folder() / other), "the player's own") << other;
  EXPECT_FALSE(std::filesystem::exists(Folder() / ".prefs-20261201-000000-000.db.part"));
}

TEST_F(StoreBackupsTest, ABackupHoldsTheFlushedStoreExactly) {
  WriteStore({{"KEY_0", "S:1370000.5"}, {"_KEY_7", "I:42"}, {"KEY_10", "I:8"}});
  auto store = PreferenceStore::Open(Db());
  store->SetInt("KEY_10", 9);  // not flushed: not in the backup
  StoreBackups backups(Folder());
  std::string error;
  ASSERT_TRUE(backups.Make(*store, kBase, error)) << error;
  const auto list = backups.List(true);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].problem, "");
  EXPECT_EQ(EntryTexts(*PreferenceStore::Open(list[0].file)),
            (std::vector<std::string>{"KEY_0=S:1370000.5", "KEY_10=I:8", "_KEY_7=I:42"}));
}

TEST_F(StoreBackupsTest, RestoreBringsBackExactlyTheBackedUpValuesAndKeepsTheStoreItReplaces) {
  StoreBackups backups(Folder());
  WriteStore({{"KEY_0", "S:1129.05"}, {"KEY_10", "I:1"}, {"KEY_11", "I:1"}});
  BackUpAt(backups, kBase);
  // Differs in three ways, so the restore has to change KEY_0, bring back KEY_11 and remove LANG.
  WriteStore({{"KEY_0", "S:0"}, {"KEY_10", "I:1"}, {"LANG", "I:1"}});
  const std::vector<std::string> before = {"KEY_0=S:0", "KEY_10=I:1", "LANG=I:1"};

  std::string report, error;
  ASSERT_TRUE(backups.Restore(1, Db(), kBase + hours{1}, report, error)) << error;
  EXPECT_NE(report.find("restored backup 1, of 2026-12-23 23:00:00 UTC"), std::string::npos) << report;
  EXPECT_EQ(EntryTexts(*PreferenceStore::Open(Db())),
            (std::vector<std::string>{"KEY_0=S:1129.05", "KEY_10=I:1", "KEY_11=I:1"}));

  // The store that was replaced is the newest backup now: the restore can be undone.
  const auto list = backups.List(true);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(report.find(list[0].file.filename().string()), std::string::npos) << report;
  // Number 1 now means the copy made at kBase + 1 h, no longer the backup restored above.
  ASSERT_TRUE(backups.Restore(1, Db(), kBase + hours{2}, report, error)) << error;
  EXPECT_EQ(EntryTexts(*PreferenceStore::Open(Db())), before);
}

TEST_F(StoreBackupsTest, RestoreOverAnUnreadableStoreKeepsItsFilesAsTheyWere) {
  StoreBackups backups(Folder());
  WriteStore({{"KEY_0", "S:5"}});
  BackUpAt(backups, kBase);
  // Lacks the header every SQLite database begins with, so it cannot be opened as a store and
  // backed up in the usual way.
  const std::string garbage(8192, '\x5a');
  const std::string log = "SQLite format 3 is not what this is";
  WriteFileBytes(Db(), garbage);
  // SQLite finds its log by the database name plus -wal. Left in place it would lie beside the
  // restored file, so it has to move with its store.
  WriteFileBytes(Db().string() + "-wal", log);

  std::string report, error;
  ASSERT_TRUE(backups.Restore(1, Db(), kBase + hours{1}, report, error)) << error;
  const std::string aside = "unreadable-20261224-000000-000.db";
  EXPECT_NE(report.find(aside), std::string::npos) << report;
  EXPECT_TRUE(ReadFileBytes(Folder() / aside) == garbage);
  EXPECT_EQ(ReadFileBytes(Folder() / (aside + "-wal")), log);
  EXPECT_EQ(EntryTexts(*PreferenceStore::Open(Db())), std::vector<std::string>{"KEY_0=S:5"});
  // What is set aside is not a backup to offer, and no rotation takes it away.
  EXPECT_EQ(backups.List(false).size(), 1u);
}

TEST_F(StoreBackupsTest, RestoreRefusesWhatItCannotDoAndChangesNothing) {
  StoreBackups backups(Folder());
  WriteStore({{"KEY_0", "S:7"}});
  BackUpAt(backups, kBase);
  BackUpAt(backups, kBase + hours{1});
  // The newer backup is damaged on disk.
  const auto newest = backups.List(false).front().file;
  std::string bytes = ReadFileBytes(newest);
  // Overwrites 16 bytes in place. The length and the SQLite header in the first 100 bytes stay as
  // they were, so neither gives the damage away.
  std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 16, '\x5a');
  WriteFileBytes(newest, bytes);
  ASSERT_NE(backups.List(true).front().problem, "");
  WriteStore({{"KEY_0", "S:8"}});
  const std::string store = ReadFileBytes(Db());

  // Numbers run from 1 to the count, here 2: 0 and 3 lie just outside, and 1 is the damaged
  // newest.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "there is no backup 0: "},
      {3, "there is no backup 3: \"" + Folder().string() + "\" holds 2"},
      {1, "backup 1, of 2026-12-24 00:00:00 UTC, cannot be restored: "},
  };
  for (const auto& [number, says] : cases) {
    SCOPED_TRACE(number);
    std::string report, error;
    EXPECT_FALSE(backups.Restore(number, Db(), kBase + hours{2}, report, error));
    EXPECT_NE(error.find(says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(ReadFileBytes(Db()) == store);
    // A third backup here would mean the current store was copied before the request was refused.
    EXPECT_EQ(backups.List(false).size(), 2u);
  }
  // The good one still serves, and is what a damaged start points to.
  const auto good = backups.NewestGood();
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->first, 2);
  std::string report, error;
  EXPECT_TRUE(backups.Restore(2, Db(), kBase + hours{2}, report, error)) << error;
  EXPECT_EQ(EntryTexts(*PreferenceStore::Open(Db())), std::vector<std::string>{"KEY_0=S:7"});
}

// Replacing the file under a running game would lose the restore at its next flush, or worse.
TEST_F(StoreBackupsTest, RestoreWaitsForTheGameToQuit) {
  StoreBackups backups(Folder());
  WriteStore({{"KEY_0", "S:1"}});
  BackUpAt(backups, kBase);
  WriteStore({{"KEY_0", "S:2"}});

  // ready tells the parent that the child has the store open; done tells the child to quit.
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t game = ::fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    // The game: the store open, as it is for as long as the game runs.
    auto store = PreferenceStore::Open(Db());
    char c = 'r';
    // Sent only after Open, so the parent cannot try the restore too early. _exit skips
    // destructors and exit handlers, so the child does not clean up what the parent still uses.
    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
    // Blocks with the store still open; the loop repeats a read that fails, as when a signal
    // interrupts it.
    while (::read(done[0], &c, 1) < 0) {
    }
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  std::string report, error;
  EXPECT_FALSE(backups.Restore(1, Db(), kBase + hours{1}, report, error));
  EXPECT_NE(error.find("is open in a running game; quit the game first"), std::string::npos) << error;
  EXPECT_EQ(backups.List(false).size(), 1u);
  c = 'q';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  // The child's end closes its files; without the wait the next restore could still find the store
  // open.
  int status = 0;
  ::waitpid(game, &status, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);

  EXPECT_TRUE(backups.Restore(1, Db(), kBase + hours{1}, report, error)) << error;
  EXPECT_EQ(EntryTexts(*PreferenceStore::Open(Db())), std::vector<std::string>{"KEY_0=S:1"});
}
