#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The settings of the build: display name, service identifiers, store addresses, the server
// host. Shipped in data/settings.json; a settings.json in the player's data directory may
// override any of them (a test server, say).
class BuildSettings {
public:
  // Reads the shipped file and the optional override (absent is fine). Throws DataError naming
  // the file and the setting when either is broken: not JSON, an unknown setting, a value of the
  // wrong kind, a page address that is not a web address, a server host that is more than a
  // host name. The shipped file gives every setting; an override gives any of them.
  static BuildSettings Load(const std::filesystem::path& shipped, const std::filesystem::path& overrides);

  // A text setting ("serverHost"), or a member of a group ("achievements", "ACH_PRIZE_1ST");
  // `fallback` when absent.
  std::string Text(std::string_view key, std::string_view fallback = {}) const;
  std::string Text(std::string_view group, std::string_view key, std::string_view fallback) const;
  bool Flag(std::string_view key, bool fallback) const;

private:
  nlohmann::json values_ = nlohmann::json::object();
};
