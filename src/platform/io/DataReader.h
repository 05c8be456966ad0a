#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/io/DataArray.h"
#include "platform/io/DataError.h"
#include "platform/io/DataLocation.h"
#include "platform/io/DataObject.h"
#include "platform/io/DataValue.h"
#include "platform/io/NumberRange.h"

// One data file of the game, parsed and ready to be read with located checks:
//
//   DataReader doc = DataReader::ReadData(dataRoot, "records/items.json");
//   DataArray list = doc.Root().Array(1);
//   for (size_t i = 0; i < list.size(); ++i) {
//     DataObject r = list.Record(i, "name");
//     item._Int_Price = r.Int("_Int_Price", 0);
//     r.NoOtherKeys();
//   }
//
// Every fault throws one DataError whose message is a single line naming the file (as the
// player's copy of the game shows it, "data/records/items.json"), the record and the field, and
// what was expected. Text that is not JSON fails with the line and column, and the field being
// read when there is one; a number too large for any field (1e400) and a field written twice in
// one object fail the same way instead of reaching the game half-read. So does nesting deeper
// than kMaxDepth lists and objects: no file of ours comes near it, and a deeper one would only
// be a damaged or hostile file that could exhaust the stack of whatever walks it.
//
// Values and objects taken from a reader point into it: keep the reader while they are in use.
class DataReader {
public:
  // The deepest nesting of lists and objects a file may have; the top value is level 1.
  static constexpr int kMaxDepth = 64;

  // The file at `file`, named `label` in messages.
  static DataReader ReadFile(const std::filesystem::path& file, std::string label);
  // `relative` under the data root, named "data/<relative>".
  static DataReader ReadData(const std::filesystem::path& dataRoot, std::string_view relative);
  // Text already in memory (tests, sources read elsewhere), named `label`.
  static DataReader ReadText(std::string_view text, std::string label);

  // Only the parsing, with the same located messages, for readers that rework the JSON before
  // reading it (templates folded into entries, say).
  static nlohmann::json Parse(std::string_view text, const std::string& label);
  // The whole text of `file`; fails "<label>: cannot open <file>".
  static std::string Slurp(const std::filesystem::path& file, const std::string& label);
  // Where the first list or object opens that sits deeper than `limit` levels (brackets inside
  // strings do not count), or npos when none does: a cheap look before parsing outside text.
  static size_t OpeningDeeperThan(std::string_view text, int limit);

  const std::string& Label() const { return location_.File(); }
  const nlohmann::json& Json() const { return *json_; }
  DataValue Root() const { return DataValue(*json_, location_); }
  // The top as an object or a list, failing when it is the other.
  DataObject RootObject() const { return Root().Object(); }
  DataArray RootArray(size_t minSize = 0) const { return Root().Array(minSize); }

private:
  DataReader(nlohmann::json json, std::string label);

  // Held apart so that moving the reader keeps every value taken from it valid.
  std::unique_ptr<const nlohmann::json> json_;
  DataLocation location_;
};
