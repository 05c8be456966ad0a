#include "core/PPHelper.h"

#include <charconv>

#include "platform/runtime/Log.h"
#include "platform/store/PreferenceStore.h"

namespace {
template <class T>
T ReadNumber(std::string_view key, std::string_view text) {
  T v{};
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) {
    Log::Printf(LogLevel::Warning, "snapshot value of %.*s is not a number: \"%.*s\"; stored as 0",
                static_cast<int>(key.size()), key.data(), static_cast<int>(text.size()), text.data());
    return T{};
  }
  return v;
}
}  // namespace

void PPHelper::setPP(PreferenceStore& store, std::string_view key, std::string_view value, std::string_view type) {
  if (type == "S")
    store.SetString(key, value);
  else if (type == "I")
    store.SetInt(key, ReadNumber<int32_t>(key, value));
  else if (type == "F")
    store.SetFloat(key, ReadNumber<float>(key, value));
}

std::string PPHelper::getPP(const PreferenceStore& store, std::string_view key, std::string_view type) {
  if (type == "S") return store.GetString(key, "");
  if (type == "I") return std::to_string(store.GetInt(key, 0));
  if (type == "F") {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, store.GetFloat(key, 0.0f));
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
  }
  return "";
}
