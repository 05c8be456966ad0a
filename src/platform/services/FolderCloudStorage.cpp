/*
 * Keeps each saved game as one file in a folder, through a DataDirectory that is created on first
 * need and then reused. Operations on a named file check the name first and then ask Files() for
 * the directory; a null from either step ends in Failed.
 */
#include "platform/services/FolderCloudStorage.h"

#include <system_error>

#include "platform/runtime/Log.h"

DataDirectory* FolderCloudStorage::Files() {
  // A failed attempt leaves files_ null, so the next call tries again.
  if (files_) return files_.get();
  try {
    files_ = std::make_unique<DataDirectory>(folder_);
  } catch (const std::exception& e) {
    Log::Warning(std::string("saved games: ") + e.what());
  }
  return files_.get();
}

CloudStorage::Status FolderCloudStorage::Check() { return Files() ? Status::Ok : Status::Failed; }

CloudStorage::Reply FolderCloudStorage::Get(std::string_view name) {
  DataDirectory* files = IsPlainName(name) ? Files() : nullptr;
  if (!files) return {};
  if (!files->Exists(name)) return {Status::Missing, {}};
  std::error_code ec;
  // The size is checked before reading, so an oversized file is never loaded into memory.
  const auto size = std::filesystem::file_size(files->PathOf(name), ec);
  if (ec || size > kMaxFileBytes) {
    Log::Printf(LogLevel::Warning, "saved games: %s in %s is larger than a saved game can be; not read",
                std::string(name).c_str(), folder_.string().c_str());
    return {};
  }
  auto text = files->ReadText(name);
  if (!text) return {};
  return {Status::Ok, std::move(*text)};
}

CloudStorage::Status FolderCloudStorage::Put(std::string_view name, std::string_view bytes) {
  DataDirectory* files = IsPlainName(name) ? Files() : nullptr;
  return files && files->WriteText(name, bytes) ? Status::Ok : Status::Failed;
}

CloudStorage::Status FolderCloudStorage::Remove(std::string_view name) {
  DataDirectory* files = IsPlainName(name) ? Files() : nullptr;
  return files && files->Delete(name) ? Status::Ok : Status::Failed;
}

CloudStorage::Status FolderCloudStorage::List(std::vector<std::string>& names) {
  names.clear();
  DataDirectory* files = Files();
  if (!files) return Status::Failed;
  std::error_code ec;
  // Names the other calls would refuse are left out. An error while stepping ends the loop and
  // gives Failed, though `names` may already hold some entries.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsPlainName(name) && it->is_regular_file(ec)) names.push_back(name);
  }
  return ec ? Status::Failed : Status::Ok;
}
