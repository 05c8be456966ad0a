#pragma once

#include <iosfwd>

#include "app/LaunchOptions.h"

// The command-line tools for the store's backups: --list-backups and --restore-backup N. They
// run instead of the game, on the data directory the game would use.
class BackupCommands {
public:
  // Prints every backup, newest first, numbered as --restore-backup takes them. Exit code.
  static int List(const LaunchOptions& options, std::ostream& out, std::ostream& err);
  // Restores backup options.restoreBackup after backing up the store as it is. Exit code.
  static int Restore(const LaunchOptions& options, std::ostream& out, std::ostream& err);
};
