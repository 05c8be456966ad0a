#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/store/PreferenceStore.h"

class AppContext;

// Reading the numbers the game keeps in the store: money and times (number text), levels,
// counts and switches (integers).
//
// The store is the player's file, and it may hold anything: a value of the wrong kind, a row
// this version cannot read, a level past its record's top, a negative amount, a megabyte of
// text. Whatever it holds, a read gives a value the game can use, and says once per run what
// it made of a value that was not as written, naming the key and quoting at most 80 bytes of
// the value. A value of another kind that reads cleanly as the right one ("8" for a level, 5
// for money) is simply taken.
class StoredNumber {
public:
  enum class Found {
    Absent,      // no such key: the caller's default
    Clean,       // the value as stored
    Clamped,     // a number outside the range, brought to its nearest end
    Unreadable,  // something that is not a number of the kind: read as absent
  };
  struct Int {
    int32_t value = 0;
    Found found = Found::Absent;
  };

  // The number under `key` (absent: `absentText`); times and other number text. An integer or
  // float entry reads as its value. Anything that does not read as a finite number reads as 0.
  static double Read(AppContext& ctx, std::string_view key, std::string_view absentText);
  // An amount (money): as Read, and below 0 reads as 0.
  static double ReadAmount(AppContext& ctx, std::string_view key, std::string_view absentText);
  // The integer under `key`, brought into [lo, hi] (absent: `absent`, as it is). A row of the
  // file that could not be read, or a value that is no 32-bit integer, reads as absent.
  static Int ReadInt(AppContext& ctx, std::string_view key, int32_t absent, int32_t lo, int32_t hi);
  // The same reading through a slot of the key, for values read many times a frame.
  static Int ReadInt(AppContext& ctx, const PreferenceStore::Slot& key, int32_t absent, int32_t lo, int32_t hi);

  // The same readings without a word in the log, for the places that only copy values (the
  // save snapshot): none when the key is absent or does not read cleanly as such a number.
  static std::optional<int32_t> CleanInt(const PreferenceStore& store, std::string_view key);
  static std::optional<double> CleanNumber(const PreferenceStore& store, std::string_view key);
};
