#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/KVS.h"

// Writes a list of snapshot entries as one JSON object, { "Items": [ ... ] }, and reads it back.
class JsonHelper {
public:
  // No snapshot of ours comes near this; anything larger is damage, not a save.
  static constexpr size_t kMaxBytes = 1 << 20;

  // `items` wrapped as "Items"; every entry an object of "Key", "Value" and "DataType" in that
  // order, all strings. `prettyPrint`: one member per line, indented. Text outside ASCII is
  // written as \u escapes, so the whole text is ASCII and travels to the cloud as it is.
  static std::string ToJson(const std::vector<KVS>& items, bool prettyPrint);
  // The "Items" of a wrapper object. None, with the reason in `why`, when the text is larger
  // than kMaxBytes, nested deeper than a snapshot ever is, not JSON, or not an object whose
  // "Items" is a list of objects with the three members as strings. Other members are ignored.
  static std::optional<std::vector<KVS>> FromJson(std::string_view json, std::string& why);
};
