// The located JSON reader that every data file goes through (records, rooms, art, sounds,
// animations, settings and their overrides, the services' record files): any text, then every
// typed read of every value it holds.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/io/DataReader.h"

namespace {

const std::string kLabel = "data/records/fuzz.json";

// Runs one typed read; a refusal must be one line naming the file.
template <typename Read>
void Try(Read read) {
  try {
    read();
  } catch (const DataError& e) {
    FUZZ_CHECK(IsOneLineAbout(e.what(), kLabel));
  }
}

// Every kind of read on `value`, and on everything below it.
void ReadAll(const DataValue& value, int depth) {
  FUZZ_CHECK(depth <= DataReader::kMaxDepth);
  Try([&] { value.Int(); });
  Try([&] { value.Int(0, 9); });
  Try([&] { value.Double(); });
  Try([&] { value.Float(NumberRange::From(0)); });
  Try([&] { value.Bool(); });
  Try([&] { value.String(EmptyText::Refused); });
  Try([&] { value.Colour(); });
  const nlohmann::json& json = value.Json();
  if (json.is_object()) {
    DataObject object = value.Object();
    for (const std::string& key : object.Keys()) {
      Try([&] { object.Int(key, 0); });
      Try([&] { object.StringOr(key, "", EmptyText::Refused); });
      Try([&] { object.FloatArray(key); });
      Try([&] { ReadAll(object.Get(key), depth + 1); });
    }
    Try([&] { object.Int("_Int_Missing"); });
    Try([&] { object.NoOtherKeys(); });
  } else if (json.is_array()) {
    const DataArray list = value.Array();
    Try([&] { value.Array(1, 3); });
    Try([&] { list.Ints(); });
    Try([&] { list.Strings(); });
    Try([&] { list.Colours(); });
    for (size_t i = 0; i < list.size(); ++i) {
      Try([&] { list.Record(i, "name").NoOtherKeys(); });
      Try([&] { ReadAll(list.At(i), depth + 1); });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static QuietLog quiet;
  Log::SetSink(&quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const DataReader doc = DataReader::ReadText(text, kLabel);
    // What the located reader takes, the library's own parser reads to the same value.
    const nlohmann::json plain = nlohmann::json::parse(text, nullptr, false);
    FUZZ_CHECK(!plain.is_discarded());
    FUZZ_CHECK(plain == doc.Json());
    ReadAll(doc.Root(), 1);
  } catch (const DataError& e) {
    FUZZ_CHECK(IsOneLineAbout(e.what(), kLabel));
  }
  return 0;
}
