#include "core/PPHelper.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/NumberText.h"
#include "core/StoredNumber.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogValue.h"
#include "platform/store/PreferenceStore.h"

namespace {
template <class T>
T ReadNumber(std::string_view key, std::string_view text) {
  T v{};
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) {
    Log::Printf(LogLevel::Warning, "snapshot value of %.*s is not a number: %s; stored as 0", static_cast<int>(key.size()),
                key.data(), LogValue::Quote(text).c_str());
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
  // A value kept as another kind that reads cleanly as the asked one travels as what it means,
  // as the game reads it: a level stored as the text "8" goes out as 8, money stored as an
  // integer as its number text. Anything else goes out as the default.
  using Kind = PreferenceStore::PrefKind;
  const auto kind = store.KindOf(key);
  if (type == "S") {
    if (kind == Kind::Int) return std::to_string(store.GetInt(key));
    if (kind == Kind::Float) {
      if (auto v = StoredNumber::CleanNumber(store, key)) return NumberText::Format(*v);
    }
    return store.GetString(key, "");
  }
  if (type == "I") return std::to_string(StoredNumber::CleanInt(store, key).value_or(0));
  if (type == "F") {
    float f = 0.0f;
    if (kind == Kind::Float)
      f = store.GetFloat(key);
    else if (auto v = StoredNumber::CleanNumber(store, key); v && std::fabs(*v) <= std::numeric_limits<float>::max())
      f = static_cast<float>(*v);
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
  }
  return "";
}
