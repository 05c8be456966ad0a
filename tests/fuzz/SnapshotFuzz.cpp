// The save snapshot, as it comes back from the snapshot file or the cloud: any bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "persistence/JsonHelper.h"
#include "persistence/KVS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<std::vector<KVS>> items = JsonHelper::FromJson(text, why);
  if (!items) {
    // A refusal says why, in one line (it reaches the log).
    FUZZ_CHECK(!why.empty());
    FUZZ_CHECK(why.find_first_of("\n\r") == std::string::npos);
    return 0;
  }
  // What is read is written back as plain ASCII, and reads back to the same entries, in both
  // layouts.
  for (const bool pretty : {false, true}) {
    const std::string written = JsonHelper::ToJson(*items, pretty);
    for (const char c : written) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
    std::string again;
    const std::optional<std::vector<KVS>> back = JsonHelper::FromJson(written, again);
    FUZZ_CHECK(back);
    FUZZ_CHECK(*back == *items);
  }
  return 0;
}
