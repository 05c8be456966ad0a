#pragma once

#include <string>
#include <string_view>
#include <vector>

// A place that keeps the saved games' files: a folder, or a WebDAV collection. Every call
// blocks until it is done (the game services run them off the frame loop) and never throws.
// Names are plain file names (letters, digits, '.', '_', '-', not starting with '.'); any other
// name is refused with Status::Failed.
class CloudStorage {
public:
  enum class Status { Ok, Missing, Failed };
  struct Reply {
    Status status = Status::Failed;
    std::string body;  // the file's bytes for Get; empty otherwise
  };
  virtual ~CloudStorage() = default;

  // Whether the place can be reached and used (made when missing); sign-in asks this.
  virtual Status Check() = 0;
  virtual Reply Get(std::string_view name) = 0;
  // Replaces the file `name` as a whole.
  virtual Status Put(std::string_view name, std::string_view bytes) = 0;
  // Ok also when there was no such file.
  virtual Status Remove(std::string_view name) = 0;
  // The names of the files there; Failed when they cannot be listed.
  virtual Status List(std::vector<std::string>& names) = 0;
  // Where it is, for the log; never holds credentials.
  virtual std::string Describe() const = 0;

  // The files of one place never exceed this; a larger one is refused, not read.
  static constexpr size_t kMaxFileBytes = 4u << 20;

  static bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
      if (!ok) return false;
    }
    return true;
  }
};
