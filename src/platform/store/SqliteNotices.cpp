#include "platform/store/SqliteNotices.h"

#include <sqlite3.h>

#include <mutex>
#include <string>

#include "platform/runtime/Log.h"

namespace {

void Forward(void*, int code, const char* message) {
  const std::string text = message != nullptr ? message : "";
  switch (code) {
    case SQLITE_NOTICE_RECOVER_WAL:
      // The store counts the frames it replays itself, once: SQLite reports a replay for every
      // connection that makes one, and a look that only reads the file may make its own.
      break;
    case SQLITE_NOTICE_RECOVER_ROLLBACK:
      Log::Warning("preference store: SQLite rolled back an unfinished write from its journal: " + text);
      break;
    default:
      // Its errors come back from the calls that met them, and the store reports those itself
      // with the file named; repeating them here would only double every message.
      break;
  }
}

// SQLite's configuration is the process's, like the log sink; see the known limit in the header.
std::once_flag installed;

}  // namespace

void SqliteNotices::Install() {
  std::call_once(installed, [] { sqlite3_config(SQLITE_CONFIG_LOG, Forward, nullptr); });
}
