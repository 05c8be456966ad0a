#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/DataDirectory.h"
#include "platform/runtime/LogCapture.h"
#include "platform/services/LocalGameServices.h"

namespace {

struct LocalGameServicesTest : ::testing::Test {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sg-local-services-" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::remove_all(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  nlohmann::json Scores(DataDirectory& files) {
    return nlohmann::json::parse(files.ReadText("services/leaderboards.json").value_or("null"));
  }
};

TEST_F(LocalGameServicesTest, KeepsTheBestScore) {
  DataDirectory files(dir);
  LocalGameServices services(files);
  int answers = 0;
  const auto answer = [&](bool ok) { answers += ok ? 1 : 100; };
  services.ReportScore("money", 50, answer);
  services.ReportScore("money", 20, answer);
  services.ReportScore("money", 80, answer);
  EXPECT_EQ(answers, 3);
  EXPECT_EQ(Scores(files)["money"], 80);
}

TEST_F(LocalGameServicesTest, ADamagedFileStartsAgainWithOneWarning) {
  DataDirectory files(dir);
  ASSERT_TRUE(files.WriteText("services/leaderboards.json", "{\"money\": 9000, trunc"));
  LocalGameServices services(files);
  LogCapture log;
  bool ok = false;
  services.ReportScore("money", 5, [&](bool answer) { ok = answer; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Scores(files), (nlohmann::json{{"money", 5}}));
  EXPECT_EQ(log.Count("services/leaderboards.json was unreadable", LogLevel::Warning), 1) << log.Text();
  EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
}

// A record file nested far deeper than we ever write it is damaged too: it starts again instead
// of taking the game down while it is written back.
TEST_F(LocalGameServicesTest, ADeeplyNestedFileStartsAgainNamingIt) {
  DataDirectory files(dir);
  ASSERT_TRUE(files.WriteText("services/leaderboards.json",
                              "{\"money\": " + std::string(200000, '[') + std::string(200000, ']') + "}"));
  LocalGameServices services(files);
  LogCapture log;
  bool ok = false;
  services.ReportScore("money", 5, [&](bool answer) { ok = answer; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(Scores(files), (nlohmann::json{{"money", 5}}));
  EXPECT_EQ(log.Count("services/leaderboards.json was unreadable (line 1, column 74: lists and objects nested deeper "
                      "than 64 levels; not read); starting it again",
                      LogLevel::Warning),
            1)
      << log.Text();
}

}  // namespace
