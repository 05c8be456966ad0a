/*
 * Finds the per-user cache folder, names the running build, and reads, replaces and prunes files
 * there. The functions share no state, and reading and writing report failure through their return
 * value. A write goes to a temporary file beside the target and is then renamed over it, so a
 * reader opening the target finds the old contents or the complete new ones.
 */
#include "platform/io/UserCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#ifndef SG_VERSION
#define SG_VERSION "unversioned"
#endif

std::filesystem::path UserCache::DefaultFolder() {
  // The base directory rules: a relative XDG_CACHE_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "scratch-game";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".cache" / "scratch-game";
  // Empty when neither variable holds an absolute path, so the caller must check before joining a
  // file name to it.
  return {};
}

std::string UserCache::ProgramIdentity() {
  // The version alone would not tell two builds of it apart, so the executable's size and
  // modification time follow. A part that cannot be read is left out.
  std::string id = SG_VERSION;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return id;
  // Appended piece by piece: GCC 12 misreads a literal + std::string as overlapping copies.
  const auto size = std::filesystem::file_size(self, ec);
  if (!ec) id.append(1, ' ').append(std::to_string(size));
  const auto time = std::filesystem::last_write_time(self, ec);
  if (!ec) id.append(1, ' ').append(std::to_string(time.time_since_epoch().count()));
  return id;
}

bool UserCache::ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& out) {
  out.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
    ok = false;
  } else {
    out.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      // A signal arrived before any byte was read; that is no failure, so the same read is tried
      // again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    out.resize(done);  // a file cut short while we read is simply shorter
  }
  ::close(fd);
  return ok;
}

bool UserCache::WriteFile(const std::filesystem::path& file, const void* data, size_t size, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot make the folder \"" + file.parent_path().string() + "\": " + ec.message();
    return false;
  }
  std::string name(1, '.');
  name.append(file.filename().string()).append(".XXXXXX");
  // The same folder keeps both names on one file system, which rename needs. For "a.bin" the
  // pattern is ".a.bin.XXXXXX"; mkstemp fills in the six X in place, so `temp` then holds the real
  // name.
  std::string temp = (file.parent_path() / name).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write in \"" + file.parent_path().string() + "\": " + std::strerror(errno);
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool written = done == size;
  // Taken before close, which may overwrite errno.
  const std::string why = written ? "" : std::strerror(errno);
  // close stands first so that it runs after a short write too. It can also report a failure of
  // its own, and `why` is then empty.
  if (::close(fd) != 0 || !written) {
    ::unlink(temp.c_str());
    error = "cannot write \"" + file.string() + "\": " + (why.empty() ? "the disk refused it" : why);
    return false;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    // errno is read before unlink can change it.
    error = "cannot write \"" + file.string() + "\": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void UserCache::RemoveOthers(const std::filesystem::path& folder, std::string_view prefix, const std::filesystem::path& keep) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Only file names are compared, so the folder part of `keep` plays no role. An empty prefix
    // matches every name.
    if (name.rfind(prefix, 0) != 0 || entry.path().filename() == keep.filename()) continue;
    // A failed removal is passed over and the loop goes on; a folder that still has contents
    // stays.
    std::filesystem::remove(entry.path(), ec);
  }
}

std::string UserCache::Hex(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, four bits at a time: 47 puts 'f' at index 15 and '2' at 14, and the
  // zeros before them keep the width at 16.
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 15];
  return out;
}
