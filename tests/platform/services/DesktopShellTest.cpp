#include "platform/services/DesktopShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "support/GameBinary.h"
#include "support/TempDir.h"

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

// The game in its window on a desktop whose language the language table lacks: it starts in the
// first language, and the first save snapshot stores that language (index 0), exactly as a
// headless run with that language does.
TEST_F(DesktopLocale, TheWindowStoresNoLanguageForAnUnlistedDesktopLanguage) {
  if (!fs::exists(kXvfbRun)) GTEST_SKIP() << "xvfb-run is not installed";
  const TempDir dir("desktop-lang");
  // The game closes itself after its frames. The run gets no session bus, so nothing it
  // schedules can reach this machine's desktop.
  const GameRun run = RunGameInWindow({"--data-dir", (dir / "data").string(), "--quit-after-frames", "10"}, dir / "log.txt",
                                      {{"LANG", "eo_XX.UTF-8"},
                                       {"XDG_RUNTIME_DIR", dir.Path().string()},
                                       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-bus").string()}},
                                      120);
  ASSERT_TRUE(run.exited) << run.output;
  ASSERT_EQ(run.code, 0) << run.output;
  {
    const auto prefs = PreferenceStore::Open(dir / "data" / "prefs.db");
    EXPECT_EQ(prefs->GetInt("LANG", -1), 0) << "stored LANG " << prefs->GetInt("LANG", -1);
  }
}

}  // namespace
