#include "platform/io/BuildSettings.h"

#include <algorithm>
#include <cctype>

#include "platform/io/DataReader.h"

namespace {
// Top-level settings that are texts.
constexpr std::string_view kTexts[] = {"displayName", "adUnitId", "storePageUrl", "developerPageUrl", "serverHost", "cloud"};
// Groups of platform identifiers by the game's own names.
constexpr std::string_view kGroups[] = {"achievements", "leaderboards"};

// Store and developer pages are handed to the desktop to open: only web addresses, so that an
// edited settings file cannot make the game open a local file or run a handler of some other
// scheme.
void CheckAddress(const DataValue& v) {
  const std::string s = v.String();
  if (!s.empty() && s.rfind("https://", 0) != 0 && s.rfind("http://", 0) != 0)
    v.Fail("expected a web address starting with https:// (or empty), not " + DataValue::Shown(v.Json()));
  if (std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); }))
    v.Fail("a web address has no spaces or control characters");
}

// The server host goes into https://HOST/...: a name and an optional port, nothing that could
// carry a path, a user or a second address.
void CheckHost(const DataValue& v) {
  const std::string s = v.String();
  const bool ok = std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == ':';
  });
  if (!ok) v.Fail("expected a host name such as time.example.com (letters, digits, '.', '-', ':port') or empty, not " +
                  DataValue::Shown(v.Json()));
}

// Checks one settings file; the shipped one must give every setting, an override any of them.
nlohmann::json Checked(const DataReader& doc, bool shipped) {
  DataObject top = doc.RootObject();
  for (std::string_view key : kTexts) {
    std::optional<DataValue> v = shipped ? std::optional<DataValue>(top.Get(key)) : top.Find(key);
    if (!v) continue;
    if (key == "displayName") v->String(EmptyText::Refused);
    else if (key == "serverHost") CheckHost(*v);
    else if (key == "storePageUrl" || key == "developerPageUrl") CheckAddress(*v);
    else v->String();
  }
  if (shipped) top.Bool("adTestMode");
  else top.BoolOr("adTestMode", false);
  for (std::string_view group : kGroups) {
    std::optional<DataValue> g = shipped ? std::optional<DataValue>(top.Get(group)) : top.Find(group);
    if (!g) continue;
    DataObject ids = g->Object();
    for (const std::string& name : ids.Keys()) ids.String(name, EmptyText::Refused);
    ids.NoOtherKeys();
  }
  top.NoOtherKeys();
  return doc.Json();
}

void Merge(nlohmann::json& into, const nlohmann::json& from) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->is_object() && into.contains(it.key()) && into[it.key()].is_object())
      Merge(into[it.key()], *it);
    else
      into[it.key()] = *it;
  }
}
}  // namespace

BuildSettings BuildSettings::Load(const std::filesystem::path& shipped, const std::filesystem::path& overrides) {
  BuildSettings s;
  s.values_ = Checked(DataReader::ReadFile(shipped, "data/" + shipped.filename().string()), true);
  if (!overrides.empty() && std::filesystem::exists(overrides))
    Merge(s.values_, Checked(DataReader::ReadFile(overrides, overrides.string()), false));
  return s;
}

std::string BuildSettings::Text(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

std::string BuildSettings::Text(std::string_view group, std::string_view key, std::string_view fallback) const {
  auto g = values_.find(group);
  if (g == values_.end() || !g->is_object()) return std::string(fallback);
  auto it = g->find(key);
  return it != g->end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

bool BuildSettings::Flag(std::string_view key, bool fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
