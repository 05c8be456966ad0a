#pragma once

// Passes what SQLite itself reports about the store's files into the game's log: a write it
// rolled back from its journal after an unclean exit becomes a warning. Its errors are left
// out: they reach the player through the store's own messages already.
//
// Known limit, on purpose: SQLite takes its log callback once per process and only before its
// first use, so Install() is a no-op after that. The store calls it before it opens anything;
// a program that used SQLite for something else first would simply not see these lines.
class SqliteNotices {
public:
  static void Install();
};
