// The server-time endpoint's reply, as the network hands it over: any bytes.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/time/ServerTimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const std::optional<DeviceClock::TimePoint> at = ServerTimeText::Parse(reply);
  if (!at) return 0;
  // The instant is shown on the device's wall clock, and the general form the game writes
  // reads back to the same second.
  const std::string shown = ServerTimeText::GeneralForm(*at);
  const std::optional<DeviceClock::TimePoint> back = ServerTimeText::Parse(shown);
  FUZZ_CHECK(back);
  FUZZ_CHECK(*back == std::chrono::floor<std::chrono::seconds>(*at));
  ServerTimeText::GeneralForm(ServerTimeText::ToLocal(*at, "Asia/Seoul"));
  return 0;
}
