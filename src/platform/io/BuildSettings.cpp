#include "platform/io/BuildSettings.h"

#include <fstream>
#include <stdexcept>

namespace {
nlohmann::json ReadObject(const std::filesystem::path& file, bool required) {
  std::ifstream in(file);
  if (!in) {
    if (required) throw std::runtime_error(file.string() + ": cannot be read");
    return nlohmann::json::object();
  }
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(file.string() + ": not a JSON object");
  return doc;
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
  s.values_ = ReadObject(shipped, true);
  if (!overrides.empty()) Merge(s.values_, ReadObject(overrides, false));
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
