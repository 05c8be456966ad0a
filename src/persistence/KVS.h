#pragma once

#include <string>
#include <vector>

class AppContext;

// One entry of the save snapshot: a preference key, its value as text and its type letter
// ("S" string, "I" integer, "F" float).
struct KVS {
  std::string Key;
  std::string Value;
  std::string DataType;

  // The entries of the last snapshot built or read; they live for the run of the application.
  static std::vector<KVS>& KVList(AppContext& ctx);
  // Every key the snapshot carries, in order, with its type letter and default value.
  static std::vector<KVS>& KVRefList(AppContext& ctx);

  bool operator==(const KVS&) const = default;
};
