// Stored amounts read back from the preference store and the save snapshot: any text, and any
// double's text.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/NumberText.h"

namespace {

// What is written reads back, and writing that again gives the same text: a stored amount
// never drifts however often it is saved.
void CheckRoundTrip(double value) {
  const std::string written = NumberText::Format(value);
  const std::optional<double> back = NumberText::Parse(written);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(!back);
    return;
  }
  FUZZ_CHECK(back);
  FUZZ_CHECK(NumberText::Format(*back) == written);
  // Fifteen digits keep the value to within rounding of the fifteenth.
  FUZZ_CHECK(std::fabs(*back - value) <= std::fabs(value) * 1e-14);
  FUZZ_CHECK(std::signbit(*back) == (std::signbit(value) && value != 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<double> value = NumberText::Parse(text)) {
    FUZZ_CHECK(std::isfinite(*value));
    CheckRoundTrip(*value);
  }
  // The same bytes as a double, so that every kind of value is formatted: subnormals, the
  // largest, NaN and the infinities.
  if (size >= sizeof(double)) {
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    CheckRoundTrip(value);
  }
  return 0;
}
