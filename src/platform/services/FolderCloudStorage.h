#pragma once

#include <filesystem>
#include <memory>

#include "platform/io/DataDirectory.h"
#include "platform/services/CloudStorage.h"

// Saved games in a folder of the player's choosing: DATA_DIR/cloud/ by default, or a folder a
// sync client keeps in step with other machines. Files are replaced atomically, so a sync
// client never picks up half a file.
class FolderCloudStorage final : public CloudStorage {
public:
  explicit FolderCloudStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}
  Status Check() override;
  Reply Get(std::string_view name) override;
  Status Put(std::string_view name, std::string_view bytes) override;
  Status Remove(std::string_view name) override;
  Status List(std::vector<std::string>& names) override;
  std::string Describe() const override { return "the folder " + folder_.string(); }

private:
  // The folder, made on first use; null when it cannot be.
  DataDirectory* Files();
  std::filesystem::path folder_;
  std::unique_ptr<DataDirectory> files_;
};
