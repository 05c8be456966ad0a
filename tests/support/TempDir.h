#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// A fresh, empty folder for the running test, removed again when the object goes. The name
// carries a tag, the test's suite and name and the process id: ctest runs every test in a
// process of its own and several checkouts may run their suites on one machine at once, so two
// tests never share a folder, and a folder left behind by a crashed run is cleared first.
class TempDir {
public:
  explicit TempDir(std::string_view tag = "test") {
    std::string name = "sg-" + std::string(tag);
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
      name += "-" + std::string(info->test_suite_name()) + "-" + info->name();
    name += "-" + std::to_string(::getpid());
    // Parameterised tests put slashes in their names; a folder name takes none.
    for (char& c : name)
      if (c == '/' || c == '\\' || c == ' ') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

private:
  std::filesystem::path path_;
};
