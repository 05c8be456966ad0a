#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/CloudStorage.h"

// Where the saved games live, from the player's choice (--cloud, or "cloud" in settings.json):
// empty for DATA_DIR/cloud/, an http(s) address for a WebDAV collection, anything else a folder
// ("~/" is the home folder; a relative folder is taken from the working directory).
class CloudLocation {
public:
  // Null, with the reason in `error`, when the choice cannot be used.
  static std::unique_ptr<CloudStorage> Open(std::string_view where, const std::filesystem::path& dataDir,
                                            std::string& error);
};
