#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The files in the game's persistent data directory, addressed by relative names such as
// "savedata.json" or "cloud/savedata.json".
//
// A name that is empty, absolute, or has a "." or ".." component is refused (logged, and the
// operation reports failure), so no name can reach outside the directory. Problems with single
// files go to the log as warnings; the operation reports them too.
class DataDirectory {
public:
  // Uses `root`, creating it and its parents when missing. Throws std::runtime_error, with one
  // line naming the directory, when it is a file or cannot be created.
  explicit DataDirectory(std::filesystem::path root);

  // The directory itself.
  const std::filesystem::path& Root() const { return root_; }
  // Whether `name` is an existing regular file.
  bool Exists(std::string_view name) const;
  // The whole content of `name`; nullopt when it is absent, unreadable or the name is refused.
  std::optional<std::string> ReadText(std::string_view name) const;
  // Replaces `name` with `text` atomically, creating its subdirectories; false on failure.
  bool WriteText(std::string_view name, std::string_view text);
  // Removes the file `name`; true when it is gone afterwards (also when it was never there).
  bool Delete(std::string_view name);
  // Where `name` lives; an empty path when the name is refused.
  std::filesystem::path PathOf(std::string_view name) const;

private:
  std::filesystem::path root_;
};
