#include "platform/services/DesktopShell.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "platform/store/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;

TEST(DesktopShell, ALocaleIsReportedAsItsLanguageOrAsItself) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"ko_KR.UTF-8", "Korean"}, {"en-US", "English"}, {"EN_gb", "English"}, {"ja", "Japanese"},
      {"de_DE@euro", "German"},
      // Languages without a name here are their code, never English: the table has no row for
      // them, so nothing is stored and the next start asks again.
      {"eo_XX.UTF-8", "eo"}, {"FY_NL", "fy"},
      // The C locale says nothing about the player's language.
      {"C", ""}, {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopShell::LanguageNameOfLocale(c.locale), c.language) << c.locale;
}

// The variables a desktop tells its language through, set for one test and put back after it.
class DesktopLocale : public ::testing::Test {
protected:
  static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

  void SetUp() override {
    for (const char* v : kVariables) {
      if (const char* was = std::getenv(v)) saved_[v] = was;
      ::unsetenv(v);
    }
  }
  void TearDown() override {
    for (const char* v : kVariables) {
      const auto it = saved_.find(v);
      if (it == saved_.end())
        ::unsetenv(v);
      else
        ::setenv(v, it->second.c_str(), 1);
    }
  }

  std::map<std::string, std::string> saved_;
};

TEST_F(DesktopLocale, TheDesktopLanguageIsReportedAsItself) {
  const struct {
    const char* lang;
    const char* language;
  } cases[] = {{"ko_KR.UTF-8", "Korean"}, {"en_US.UTF-8", "English"}, {"eo_XX.UTF-8", "eo"}, {"C", ""}};
  for (const auto& c : cases) {
    ::setenv("LANG", c.lang, 1);
    EXPECT_EQ(DesktopShell().DeviceLanguage(), c.language) << "LANG=" << c.lang;
  }
  ::unsetenv("LANG");
  EXPECT_EQ(DesktopShell().DeviceLanguage(), "") << "no language variable at all";
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The game in its window on a desktop whose language the language table lacks: it starts in the
// first language and stores no choice, exactly as a headless run with that language does.
TEST_F(DesktopLocale, TheWindowStoresNoLanguageForAnUnlistedDesktopLanguage) {
  const fs::path xvfb = "/usr/bin/xvfb-run";
  if (!fs::exists(xvfb)) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path dir = fs::temp_directory_path() / ("sg-desktop-lang-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(std::random_device{}()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path log = dir / "log.txt";
  // The time-out only guards against a hang; the game closes itself after its frames. The run
  // gets no session bus, so nothing it schedules can reach this machine's desktop.
  const std::string command = "LANG=eo_XX.UTF-8 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 XDG_RUNTIME_DIR=" +
                              Quoted(dir) + " DBUS_SESSION_BUS_ADDRESS=unix:path=" + Quoted(dir / "no-bus") +
                              " timeout 120 " +
                              xvfb.string() + " -a -s '-screen 0 800x1400x24' " + Quoted(SG_GAME_BINARY) +
                              " --data-dir " + Quoted(dir / "data") + " --quit-after-frames 10 > " + Quoted(log) +
                              " 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream output;
  output << std::ifstream(log).rdbuf();
  ASSERT_TRUE(WIFEXITED(status)) << output.str();
  ASSERT_EQ(WEXITSTATUS(status), 0) << output.str();
  {
    const auto prefs = PreferenceStore::Open(dir / "data" / "prefs.db");
    EXPECT_FALSE(prefs->HasKey("LANG")) << "stored LANG " << prefs->GetInt("LANG", -1);
  }
  fs::remove_all(dir);
}

}  // namespace
