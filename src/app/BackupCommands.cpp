/*
 * Runs the two backup commands and turns their outcome into an exit code, 0 for success and 1 for
 * failure. Both resolve the data directory in the same way and work on its backups folder, with
 * results going to out and failures to err. The numbers List prints are what the user hands back
 * for Restore.
 */
#include "app/BackupCommands.h"

#include <ostream>
#include <stdexcept>
#include <system_error>

#include "platform/io/DataDirectory.h"
#include "platform/io/PlatformPaths.h"
#include "platform/store/StoreBackups.h"
#include "platform/time/SystemClock.h"

// Absolute, so the command it prints works from any folder.
static std::filesystem::path DataDirOf(const LaunchOptions& options) {
  std::error_code ec;
  const std::filesystem::path dir = options.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options.dataDir;
  const auto absolute = std::filesystem::absolute(dir, ec);
  // When the path cannot be made absolute, ec is set instead of an exception thrown, and the path
  // is used as given.
  return ec ? dir : absolute;
}

int BackupCommands::List(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
  std::filesystem::path root;
  try {
    // The path is copied out because the temporary DataDirectory is gone after this statement.
    root = DataDirectory(DataDirOf(options)).Root();
  } catch (const std::exception& e) {
    err << "scratch_game: " << e.what() << "\n";
    return 1;
  }
  const StoreBackups backups(root / "backups");
  const auto list = backups.List(true);
  // Having no backups yet is a normal answer, so it exits with 0.
  if (list.empty()) {
    out << "no backups of the preference store in \"" << backups.Folder().string() << "\" yet\n";
    return 0;
  }
  out << "backups of the preference store in \"" << backups.Folder().string() << "\", newest first:\n";
  for (size_t n = 0; n < list.size(); ++n) {
    const auto& b = list[n];
    // Counting starts at 1, the lowest number --restore-backup accepts.
    out << "  " << (n + 1) << "  " << StoreBackups::TimeText(b.time) << "  " << b.file.filename().string() << "  "
        << b.bytes << " bytes";
    // A damaged backup keeps its place in the numbering.
    if (!b.problem.empty()) out << "  DAMAGED: " << b.problem;
    out << "\n";
  }
  out << "restore one with: scratch_game --data-dir \"" << root.string() << "\" --restore-backup N\n";
  return 0;
}

int BackupCommands::Restore(const LaunchOptions& options, std::ostream& out, std::ostream& err) {
  std::filesystem::path root;
  try {
    root = DataDirectory(DataDirOf(options)).Root();
  } catch (const std::exception& e) {
    err << "scratch_game: " << e.what() << "\n";
    return 1;
  }
  StoreBackups backups(root / "backups");
  const SystemClock clock(options.timeZone);
  std::string report;
  std::string error;
  if (!backups.Restore(options.restoreBackup, root / "prefs.db", clock.UtcNow(), report, error)) {
    err << "scratch_game: " << error << "\n";
    return 1;
  }
  out << report << "\n";
  return 0;
}
