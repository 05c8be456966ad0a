/*
 * Turns whatever the preference store holds under a key into a number the game can use. A reader
 * peeks at the entry, then IntOf or NumberOf converts it by its stored kind, and an empty result
 * means the value does not read. The Read functions then fall back to 0 or the caller's default
 * and pass a line to Report, while the Clean functions hand the empty result on silently. Range
 * limits come last, on a value that has already converted.
 */
#include "core/StoredNumber.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "core/RunStatics.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogValue.h"
#include "platform/store/PreferenceStore.h"

namespace {
using Kind = PreferenceStore::PrefKind;

// A hostile value is read on every frame that looks at it; the player hears of it once a run.
void Report(AppContext& ctx, std::string line) {
  // The set holds whole lines, so the same bad value under the same key is logged once, while a
  // different bad value there makes a new line and is logged again.
  auto& said = ctx.Get<RunStatics>().storedValueReports;
  if (said.find(line) != said.end()) return;
  Log::Warning(line);
  said.insert(std::move(line));
}

std::string FloatText(float f) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 0.1f shows as 0.1.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// What a log line shows of the value under `key`, with its kind.
std::string Shown(const PreferenceStore& store, std::string_view key) {
  switch (store.KindOf(key).value_or(Kind::String)) {
    case Kind::Int:
      return "the integer " + std::to_string(store.GetInt(key));
    case Kind::Float:
      return "the float " + FloatText(store.GetFloat(key));
    case Kind::String:
      return "the text " + LogValue::Quote(store.GetString(key));
  }
  return {};
}

// The whole text must be the number: "8.5" stops at the point, so it gives none, as does
// "3000000000", which overflows. from_chars takes no leading plus, so one is removed first.
std::optional<int32_t> IntOfText(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return std::nullopt;
  return v;
}

// The value read as a level or a count: only a whole number a 32-bit integer can hold.
std::optional<int32_t> IntOf(const PreferenceStore::ValueView& v) {
  switch (v.kind) {
    case Kind::Int:
      return v.i;
    case Kind::Float: {
      // Compared as a double, which holds both bounds exactly; as a float the upper one would
      // round to 2147483648 and let an overflowing cast through. NaN fails the comparison and is
      // refused too.
      const double f = v.f;
      // Only a whole number a 32-bit integer can hold reads cleanly; 8.5 is not a level.
      if (!(f >= -2147483648.0 && f <= 2147483647.0) || std::trunc(f) != f) return std::nullopt;
      return static_cast<int32_t>(f);
    }
    case Kind::String:
      return IntOfText(v.s);
  }
  return std::nullopt;
}

// Fractions are kept here, so a float 8.5 reads as 8.5; among floats only the infinities and NaN
// give none.
std::optional<double> NumberOf(const PreferenceStore::ValueView& v) {
  switch (v.kind) {
    case Kind::Int:
      return v.i;
    case Kind::Float: {
      const double f = v.f;
      if (!std::isfinite(f)) return std::nullopt;
      return f;
    }
    case Kind::String:
      return NumberText::Parse(v.s);
  }
  return std::nullopt;
}

// A missing entry and a row the store could not read both give the parsed absent text, the second
// with a report.
std::optional<double> StoredOrAbsent(AppContext& ctx, std::string_view key, std::string_view absentText) {
  const PreferenceStore& store = *ctx.Prefs();
  const auto value = store.Peek(key);
  if (!value) {
    const std::string_view why = store.UnreadableEntry(key);
    if (!why.empty())
      Report(ctx, "stored number " + std::string(key) + " could not be read (" + std::string(why) +
                      "); taken as absent");
    return NumberText::Parse(absentText);
  }
  return NumberOf(*value);
}
}  // namespace

std::optional<int32_t> StoredNumber::CleanInt(const PreferenceStore& store, std::string_view key) {
  const auto value = store.Peek(key);
  if (!value) return std::nullopt;
  return IntOf(*value);
}

std::optional<double> StoredNumber::CleanNumber(const PreferenceStore& store, std::string_view key) {
  const auto value = store.Peek(key);
  if (!value) return std::nullopt;
  return NumberOf(*value);
}

double StoredNumber::Read(AppContext& ctx, std::string_view key, std::string_view absentText) {
  if (auto v = StoredOrAbsent(ctx, key, absentText)) return *v;
  // The absent text is the game's own; only a stored value gets here.
  Report(ctx, "stored number " + std::string(key) + " is unreadable (" + Shown(*ctx.Prefs(), key) +
                  "); reading it as 0");
  return 0.0;
}

double StoredNumber::ReadAmount(AppContext& ctx, std::string_view key, std::string_view absentText) {
  const double v = Read(ctx, key, absentText);
  // An unreadable value has already become 0 in Read, so it passes here without a second report; a
  // stored -5 goes on to the report below.
  if (v >= 0.0) return v;
  Report(ctx, "stored amount " + std::string(key) + " is below 0 (" + Shown(*ctx.Prefs(), key) + "); reading it as 0");
  return 0.0;
}

namespace {
// `key` is the key itself or a slot of it; the store answers either the same.
template <typename Key>
StoredNumber::Int ReadIntOf(AppContext& ctx, const Key& key, std::string_view name, int32_t absent, int32_t lo,
                            int32_t hi) {
  using Found = StoredNumber::Found;
  const PreferenceStore& store = *ctx.Prefs();
  const auto value = store.Peek(key);
  if (!value) {
    const std::string_view why = store.UnreadableEntry(key);
    if (why.empty()) return {absent, Found::Absent};
    Report(ctx, "stored value " + std::string(name) + " could not be read (" + std::string(why) + "); taken as absent");
    return {absent, Found::Unreadable};
  }
  const std::optional<int32_t> v = IntOf(*value);
  if (!v) {
    Report(ctx, "stored value " + std::string(name) + " is not a 32-bit integer (" + Shown(store, name) +
                    "); taken as absent");
    return {absent, Found::Unreadable};
  }
  // With a range of 0 to 10, a stored 12 comes back as 10 and Clamped, and -3 as 0. The default
  // returned above skips this step, so it may lie outside the range.
  if (*v >= lo && *v <= hi) return {*v, Found::Clean};
  const int32_t clamped = *v < lo ? lo : hi;
  Report(ctx, "stored value " + std::string(name) + " = " + std::to_string(*v) + " is outside " + std::to_string(lo) +
                  ".." + std::to_string(hi) + "; read as " + std::to_string(clamped));
  return {clamped, Found::Clamped};
}
}  // namespace

StoredNumber::Int StoredNumber::ReadInt(AppContext& ctx, std::string_view key, int32_t absent, int32_t lo,
                                        int32_t hi) {
  return ReadIntOf(ctx, key, key, absent, lo, hi);
}

StoredNumber::Int StoredNumber::ReadInt(AppContext& ctx, const PreferenceStore::Slot& key, int32_t absent, int32_t lo,
                                        int32_t hi) {
  return ReadIntOf(ctx, key, key.Key(), absent, lo, hi);
}
