#pragma once

#include <string_view>

class PreferenceStore;

// Money and times kept in the store as number text.
class StoredNumber {
public:
  // The number under `key` (absent: `absentText`). Text that does not read as a finite number
  // reads as 0, with one log line naming the key: a damaged value must never stop the game or
  // show up as "inf" on a label.
  static double Read(const PreferenceStore& store, std::string_view key, std::string_view absentText);
};
