/*
 * Turns the player's choice into a storage object, testing its forms in order: empty, web address,
 * other scheme, then folder path. Failures come back as null with `error` filled.
 */
#include "platform/services/CloudLocation.h"

#include <cstdlib>

#include "platform/services/FolderCloudStorage.h"
#include "platform/services/WebDavCloudStorage.h"

std::unique_ptr<CloudStorage> CloudLocation::Open(std::string_view where, const std::filesystem::path& dataDir,
                                                  std::string& error) {
  if (where.empty()) return std::make_unique<FolderCloudStorage>(dataDir / "cloud");
  if (where.rfind("http://", 0) == 0 || where.rfind("https://", 0) == 0) {
    WebDavCloudStorage::Options options;
    options.url = std::string(where);
    return WebDavCloudStorage::Create(std::move(options), error);
  }
  if (where.find("://") != std::string_view::npos) {
    error = "saved games go to a folder or an https:// WebDAV address, not " + std::string(where);
    return nullptr;
  }
  std::filesystem::path folder{std::string(where)};
  if (where == "~" || where.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      error = "the saved-games folder starts with ~ but there is no home folder";
      return nullptr;
    }
    // The slash goes too, since appending an absolute path would replace the home folder:
    // "~/saves" leaves "saves", and "~" leaves nothing.
    folder = std::filesystem::path(home) / std::string(where.substr(where.size() > 1 ? 2 : 1));
  }
  std::error_code ec;
  folder = std::filesystem::absolute(folder, ec);
  if (ec) {
    error = "the saved-games folder " + std::string(where) + " cannot be placed: " + ec.message();
    return nullptr;
  }
  return std::make_unique<FolderCloudStorage>(folder);
}
