/*
 * Plays short scripts against a store in a temporary directory, then counts the backups, damages
 * files and restores them through the game binary. Every script starts at one fixed clock time, so
 * names and messages that carry a time can be compared word for word. The steps of a test share
 * state only through the files under the data directory. The last test covers command line parsing
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreBackups.h"
#include "platform/store/StoreTestFiles.h"
#include "support/GameBinary.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

// The game's backups of its store as a player meets them: made while playing and at quitting,
// offered when the store is found damaged, listed and restored from the command line.

namespace {

class StoreBackupRun : public ::testing::Test {
protected:
  std::filesystem::path Data() const { return dir_ / "data"; }
  size_t Backups() const { return StoreBackups(Data() / "backups").List(false).size(); }
  // A second Run in the same test goes back to 10:00:00; a later time has to be set inside the
  // script, as with clock +3600.
  ScriptResult Run(const std::string& script) {
    return RunScript(HeadlessOptions(Data(), "test"), "clock-set 2026-12-23T10:00:00Z\n" + script);
  }

  TempDir dir_{"backup-run"};
};

struct CadenceCase {
  const char* name;
  const char* play;  // after launch; the script then ends as a crash would, unless it quits
  size_t backups;
};

}  // namespace

// Play time is the running game's own time, so a simulated run shows the schedule exactly.
TEST_F(StoreBackupRun, BackupsFollowFlushesAtMostEveryTenMinutesOfPlayAndEveryCleanQuit) {
  // The waits sit just on either side of 600 seconds: 598 gives no backup, 601 gives one. With
  // three flushes the waits add up to 1202 seconds, room for two backups, each with a fresh flush
  // to save. One flush and 1900 seconds still give one, because nothing new was flushed.
  const std::vector<CadenceCase> cases = {
      {"a flush, then not quite ten minutes", "tap FlushButton\nwait 598\n", 0},
      {"a flush, then ten minutes", "tap FlushButton\nwait 601\n", 1},
      {"ten minutes with nothing flushed", "wait 1300\n", 0},
      {"one flush, then half an hour", "tap FlushButton\nwait 1900\n", 1},
      {"flushes through half an hour", "tap FlushButton\nwait 601\ntap FlushButton\nwait 300\ntap FlushButton\nwait 301\n", 2},
      {"a clean quit", "restart\n", 1},
      {"a clean quit after a backup of the same flush", "tap FlushButton\nwait 601\nrestart\n", 1},
      {"a clean quit after more was flushed", "tap FlushButton\nwait 601\ntap FlushButton\nrestart\n", 2},
      {"a crash", "tap FlushButton\nwait 30\nkill\n", 0},
  };
  for (const CadenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Backups left by the case before would be counted in this one.
    std::filesystem::remove_all(Data());
    const ScriptResult r = Run(std::string("launch\n") + c.play);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Backups(), c.backups);
  }
}

TEST_F(StoreBackupRun, ADamagedStoreIsNotOpenedAndTheMessageNamesTheNewestGoodBackup) {
  // Leaves two backups, one from each quit: the older holds 3 taps at 10:00:00, the newer 4 taps
  // an hour later. The restore at the end must therefore bring back 3.
  ASSERT_EQ(Run("launch\ntap CountButton 3\ntap FlushButton\nrestart\nclock +3600\ntap CountButton\ntap FlushButton\nrestart\n").code, 0);
  ASSERT_EQ(Backups(), 2u);
  // The newest backup is damaged too: the message skips it.
  StoreBackups backups(Data() / "backups");
  const auto newest = backups.List(false).front().file;
  const auto damage = [](const std::filesystem::path& file) {
    std::string bytes = ReadFileBytes(file);
    // Only 16 bytes change, from offset 4096 on, so the file keeps its length and its first 4096
    // bytes. It must hold at least 4112 bytes, or the fill runs past the end of the string.
    std::fill(bytes.begin() + 4096, bytes.begin() + 4096 + 16, '\x5a');
    WriteFileBytes(file, bytes);
  };
  damage(newest);
  damage(Data() / "prefs.db");
  // Taken after the damage, so the comparison below shows whether the failed launch wrote to the
  // store.
  const std::string store = ReadFileBytes(Data() / "prefs.db");

  const ScriptResult r = Run("launch\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("is not a readable database (damaged"), std::string::npos) << r.err;
  // Numbers count from the newest backup and the damaged one keeps number 1, so the good one is
  // offered as 2, the number the restore command takes.
  EXPECT_NE(r.err.find("the newest good backup is 2, of 2026-12-23 10:00:00 UTC: restore it with scratch_game "
                       "--data-dir \"" + Data().string() + "\" --restore-backup 2"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(ReadFileBytes(Data() / "prefs.db") == store) << "the damaged store was changed";

  // What the message says to do brings the game back, at the flush that backup holds.
  const GameRun restore = RunGameBinary({"--data-dir", Data().string(), "--restore-backup", "2"}, dir_ / "restore.txt");
  EXPECT_EQ(restore.code, 0) << restore.output;
  EXPECT_NE(restore.output.find("the unreadable store was kept as unreadable-"), std::string::npos) << restore.output;
  const ScriptResult after = Run("launch\nexpect-pref probe.flushed 3\nexpect _Text_Counter taps=3\n");
  EXPECT_EQ(after.code, 0) << after.err;
}

TEST_F(StoreBackupRun, NoGoodBackupIsSaidAsSuch) {
  // The kill ends the run without the backup that a clean quit makes, so the store exists with no
  // backup beside it.
  ASSERT_EQ(Run("launch\ntap FlushButton\nkill\n").code, 0);
  WriteFileBytes(Data() / "prefs.db", std::string(4096, '\x11'));
  const ScriptResult r = Run("launch\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("there is no good backup to restore in \"" + (Data() / "backups").string() + "\""),
            std::string::npos)
      << r.err;
}

TEST_F(StoreBackupRun, TheCommandLineListsAndRestoresBackups) {
  const auto list = [&] { return RunGameBinary({"--data-dir", Data().string(), "--list-backups"}, dir_ / "list.txt"); };
  std::filesystem::create_directories(Data());
  GameRun listed = list();
  EXPECT_EQ(listed.code, 0) << listed.output;
  EXPECT_NE(listed.output.find("no backups of the preference store"), std::string::npos) << listed.output;

  // The first quit saves 2 taps at 10:00:00; 90 seconds later the second saves 5, at 10:01:30.
  // These are the two entries expected below, newest first.
  ASSERT_EQ(Run("launch\ntap CountButton 2\ntap FlushButton\nrestart\nclock +90\ntap CountButton 3\ntap FlushButton\nrestart\n").code, 0);
  listed = list();
  EXPECT_EQ(listed.code, 0) << listed.output;
  EXPECT_NE(listed.output.find("  1  2026-12-23 10:01:30 UTC  prefs-20261223-100130-000.db  "), std::string::npos)
      << listed.output;
  EXPECT_NE(listed.output.find("  2  2026-12-23 10:00:00 UTC  prefs-20261223-100000-000.db  "), std::string::npos)
      << listed.output;
  EXPECT_NE(listed.output.find("--restore-backup N"), std::string::npos) << listed.output;

  const GameRun restored =
      RunGameBinary({"--data-dir", Data().string(), "--restore-backup", "2"}, dir_ / "restore.txt");
  EXPECT_EQ(restored.code, 0) << restored.output;
  EXPECT_NE(restored.output.find("restored backup 2, of 2026-12-23 10:00:00 UTC"), std::string::npos)
      << restored.output;
  EXPECT_EQ(Run("launch\nexpect-pref probe.flushed 2\n").code, 0);
  // Two come from the quits and the third is the store that the restore replaced. The script run
  // just before adds none, since it ends without a quit.
  EXPECT_EQ(Backups(), 3u) << "the store it replaced was not backed up";

  // 9 is well formed but names no backup; the other values are not whole numbers from 1 up, so the
  // message is about the argument itself.
  for (const char* bad : {"9", "0", "-1", "two", "1x", ""}) {
    SCOPED_TRACE(bad);
    const GameRun run = RunGameBinary({"--data-dir", Data().string(), "--restore-backup", bad}, dir_ / "bad.txt");
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find(std::string(bad) == "9" ? "there is no backup 9" : "--restore-backup takes the number"),
              std::string::npos)
        << run.output;
  }
}

TEST(BackupCommandLine, TheBackupFlagsStandAlone) {
  // The second and third rows put the backup flag after and before the script flag, so the refusal
  // must not depend on their order.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{"--list-backups", "--restore-backup", "1"}, "two commands"},
      {{"--headless", "--script", "-", "--list-backups"}, "runs on its own"},
      {{"--restore-backup", "2", "--script", "x.scn"}, "runs on its own"},
      {{"--restore-backup"}, "needs a value"},
  };
  for (const auto& [args, says] : refused) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(CommandLine::Parse(args, o, error));
    EXPECT_NE(error.find(says), std::string::npos) << error;
  }
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(CommandLine::Parse({"--data-dir", "d", "--restore-backup", "3"}, o, error)) << error;
  EXPECT_EQ(o.restoreBackup, 3);
  EXPECT_FALSE(o.listBackups);
}
