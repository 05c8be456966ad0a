#pragma once

#include <string>
#include <string_view>

class PreferenceStore;

// Reads and writes store keys by type letter ("S" string, "I" integer, "F" float), as the
// save snapshot lists them.
class PPHelper {
public:
  // "S": the text as is; "I": the decimal integer in it; "F": the float in it; other letters:
  // nothing. A number that does not read is stored as 0, with one log line quoting at most 80
  // bytes of it.
  static void setPP(PreferenceStore& store, std::string_view key, std::string_view value, std::string_view type);
  // "S": the stored text or ""; "I": the stored integer (absent 0) in decimal; "F": the stored
  // float (absent 0) as text; other letters: "". A value of another kind that reads cleanly as
  // the asked one is given as that ("8" for "I", an integer's decimal for "S").
  static std::string getPP(const PreferenceStore& store, std::string_view key, std::string_view type);
};
