/*
 * Checks that BuildSettings lays a player's settings file over the shipped one, and that a bad
 * value stops the load with one exact line. The fixture gives each test its own temporary folder
 * for the JSON it writes. Except in the last test, the base is the real data/settings.json of the
 * source tree, so the values expected here change with that file. Refusals arrive as DataError;
 * ErrorWithOverride turns them into text without the file prefix, which the table of broken cases
 * compares.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/BuildSettings.h"
#include "platform/io/DataError.h"

namespace {
namespace fs = std::filesystem;

fs::path Shipped() { return fs::path(SG_SOURCE_DIR) / "data" / "settings.json"; }

class BuildSettingsTest : public testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("sg_settings_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    // The name of a parameterised test holds a slash, as in StopsWithOneLine/0, so dir_ can be two
    // levels deep and its parent has to be created as well.
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  // The message loading the shipped file with `override` as the player's gives, or "(loaded)".
  std::string ErrorWithOverride(const std::string& text) {
    const fs::path o = Write("settings.json", text);
    try {
      BuildSettings::Load(Shipped(), o);
    } catch (const DataError& e) {
      // Searching backwards from position 0 tests for a prefix only, and the 2 skips the ": "
      // after it. A message that starts with another name is returned whole, so the mismatch shows
      // which file was blamed.
      const std::string m = e.what();
      // The player's file is named by its full path; the rest is what matters here.
      return m.rfind(o.string() + ": ", 0) == 0 ? m.substr(o.string().size() + 2) : m;
    }
    return "(loaded)";
  }

  fs::path dir_;
};

TEST_F(BuildSettingsTest, ShippedFileLoadsAndAnOverrideReplacesSingleValues) {
  // Merging goes key by key inside a group as well: replacing the achievements object as a block
  // would lose ACH_PRIZE_2ND, checked below.
  const fs::path o = Write("settings.json", R"({"serverHost": "time.example.com:8443",
                                               "achievements": {"ACH_PRIZE_1ST": "CgkI_first"}})");
  const BuildSettings s = BuildSettings::Load(Shipped(), o);
  EXPECT_EQ(s.Text("serverHost"), "time.example.com:8443");
  EXPECT_EQ(s.Text("achievements", "ACH_PRIZE_1ST", "-"), "CgkI_first");
  // The rest of the group stays as shipped.
  EXPECT_EQ(s.Text("achievements", "ACH_PRIZE_2ND", "-"), "ACH_PRIZE_2ND");
  EXPECT_EQ(s.Text("displayName"), "Scratch Game");
  EXPECT_TRUE(s.Flag("adTestMode", false));
}

TEST_F(BuildSettingsTest, NoOverrideFileIsFine) {
  // The path points into the fresh folder, where nothing has been written.
  EXPECT_EQ(BuildSettings::Load(Shipped(), dir_ / "none.json").Text("displayName"), "Scratch Game");
}

struct SettingsCase {
  const char* text;
  const char* line;
};

// BuildSettingsTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BuildSettingsBroken : public BuildSettingsTest, public testing::WithParamInterface<SettingsCase> {};

TEST_P(BuildSettingsBroken, StopsWithOneLine) { EXPECT_EQ(ErrorWithOverride(GetParam().text), GetParam().line); }

// Empty text is refused for displayName but accepted for storePageUrl and serverHost, as their
// messages say. With 1e400 the parser itself stops, so line and column are given: column 17 is the
// first digit. For [1] the document as a whole has the wrong kind, so no field name comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildSettingsBroken,
    testing::Values(
        SettingsCase{R"({"serverHots": "x"})", "unknown field \"serverHots\""},
        SettingsCase{R"({"adTestMode": "yes"})", "adTestMode: expected true or false, not \"yes\""},
        SettingsCase{R"({"displayName": ""})", "displayName: expected a non-empty text, not \"\""},
        SettingsCase{R"({"achievements": {"ACH_PRIZE_1ST": 5}})",
                     "achievements.ACH_PRIZE_1ST: expected a non-empty text, not 5"},
        SettingsCase{R"({"leaderboards": []})", "leaderboards: expected an object of fields, not []"},
        // Opened by the desktop: a file or another scheme's handler must not be reachable.
        SettingsCase{R"({"storePageUrl": "file:///etc/passwd"})",
                     "storePageUrl: expected a web address starting with https:// (or empty), not \"file:///etc/passwd\""},
        SettingsCase{R"({"developerPageUrl": "https://a.example/ b"})",
                     "developerPageUrl: a web address has no spaces or control characters"},
        // Goes into https://HOST/...: a path or a user part would send the request elsewhere.
        SettingsCase{R"({"serverHost": "evil.example/x?"})",
                     "serverHost: expected a host name such as time.example.com (letters, digits, '.', '-', ':port') "
                     "or empty, not \"evil.example/x?\""},
        SettingsCase{R"({"serverHost": "me@evil.example"})",
                     "serverHost: expected a host name such as time.example.com (letters, digits, '.', '-', ':port') "
                     "or empty, not \"me@evil.example\""},
        SettingsCase{R"({"displayName": 1e400})",
                     "line 1, column 17: displayName: not valid JSON: the number 1e400 is too large"},
        SettingsCase{R"([1])", "expected an object of fields, not [1]"}));

TEST_F(BuildSettingsTest, ShippedFileMustGiveEverySetting) {
  const fs::path shipped = Write("shipped.json", R"({"displayName": "Scratch Game"})");
  try {
    BuildSettings::Load(shipped, {});
    FAIL() << "loaded without the ad identifier";
  } catch (const DataError& e) {
    // The shipped file is named as data/ plus its file name although it lies in the temporary
    // folder, unlike the player's file, which keeps its full path.
    EXPECT_EQ(std::string(e.what()), "data/shipped.json: adUnitId: missing");
  }
}
}  // namespace
