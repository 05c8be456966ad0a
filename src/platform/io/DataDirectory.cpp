#include "platform/io/DataDirectory.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/runtime/Log.h"

static std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

static void Warn(const std::filesystem::path& root, const std::string& message) {
  Log::Warning("data directory " + Quoted(root.string()) + ": " + message);
}

// Names come from game code, but a save slot or cloud id spliced into one must still never
// lead outside the directory, so anything that could climb or restart the path is refused.
static bool IsSafeName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  const std::filesystem::path path(name);
  if (path.has_root_path() || !path.has_filename()) return false;
  for (const auto& part : path) {
    if (part == "." || part == "..") return false;
  }
  return true;
}

static bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

DataDirectory::DataDirectory(std::filesystem::path root) : root_(std::move(root)) {
  // Everything the player owns lives here, the store first among them: without the directory
  // the game cannot start, and saying so once, here, beats a second message from the store.
  std::error_code ec;
  const auto status = std::filesystem::status(root_, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
    throw std::runtime_error("data directory " + Quoted(root_.string()) + " is a file, not a directory");
  std::filesystem::create_directories(root_, ec);
  if (ec) throw std::runtime_error("data directory " + Quoted(root_.string()) + " could not be created (" + ec.message() + ")");
}

std::filesystem::path DataDirectory::PathOf(std::string_view name) const {
  if (!IsSafeName(name)) {
    Warn(root_, "refused the file name " + Quoted(name) + " (it must stay inside the directory)");
    return {};
  }
  return root_ / std::filesystem::path(name);
}

bool DataDirectory::Exists(std::string_view name) const {
  const auto path = PathOf(name);
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> DataDirectory::ReadText(std::string_view name) const {
  const auto path = PathOf(name);
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;  // absent is no error
  std::ifstream in(path, std::ios::binary);
  std::string text;
  std::array<char, 8192> buffer{};
  while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
    text.append(buffer.data(), static_cast<size_t>(in.gcount()));
  }
  // read() fails at the end of the file as well; only bad() or a failed open is an error.
  if (in.bad() || !in.is_open()) {
    Warn(root_, "could not read " + Quoted(name));
    return std::nullopt;
  }
  return text;
}

bool DataDirectory::WriteText(std::string_view name, std::string_view text) {
  const auto path = PathOf(name);
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Warn(root_, "could not create the directory of " + Quoted(name) + " (" + ec.message() + ")");
    return false;
  }

  // A crash at any moment leaves either the old file or the new one, never half of either:
  // the text goes to a temporary beside the target, reaches the disk, and is renamed over it.
  std::string temp = path.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Warn(root_, "could not write " + Quoted(name) + " (" + std::strerror(errno) + ")");
    return false;
  }
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = !written ? writeErrno : errno;
    ::unlink(temp.c_str());
    Warn(root_, "could not write " + Quoted(name) + " (" + std::strerror(error) + ")");
    return false;
  }
  // The rename itself lives in the directory, which needs its own sync to survive power loss.
  const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool DataDirectory::Delete(std::string_view name) {
  const auto path = PathOf(name);
  if (path.empty()) return false;
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_directory(status)) {
    Warn(root_, "will not delete " + Quoted(name) + ": it is a directory");
    return false;
  }
  if (!std::filesystem::remove(path, ec) && ec) {
    Warn(root_, "could not delete " + Quoted(name) + " (" + ec.message() + ")");
    return false;
  }
  return true;
}
