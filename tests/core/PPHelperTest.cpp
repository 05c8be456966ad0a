#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/PPHelper.h"
#include "platform/runtime/LogCapture.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

// The snapshot carries a value kept as another kind as what the game reads it as, so a save
// written by hand with "8" for a level, or money as an integer, does not travel as 0 or "".
TEST(PPHelperAcrossKinds, AValueOfAnotherKindThatReadsCleanlyTravelsAsItsMeaning) {
  const TempDir dir("pphelper-kinds");
  auto store = PreferenceStore::Open(dir / "prefs.db");
  store->SetString("level", "8");
  store->SetString("word", "eight");
  store->SetFloat("whole", 3.0f);
  store->SetFloat("half", 2.5f);
  store->SetInt("money", 1370000);
  store->SetFloat("fmoney", 0.5f);
  store->SetString("huge", "1e40");
  const struct {
    const char* key;
    const char* type;
    const char* given;
  } cases[] = {
      {"level", "I", "8"},   {"word", "I", "0"},      {"whole", "I", "3"},       {"half", "I", "0"},
      {"money", "S", "1370000"}, {"fmoney", "S", "0.5"}, {"level", "S", "8"},     {"level", "F", "8"},
      {"money", "F", "1370000"}, {"huge", "F", "0"},   {"word", "F", "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(PPHelper::getPP(*store, c.key, c.type), c.given) << c.key << " as " << c.type;
}

// A megabyte that does not read as a number is quoted short in the one line it costs.
TEST(PPHelperAcrossKinds, AnUnreadableNumberIsQuotedAtMostEightyBytes) {
  const TempDir dir("pphelper-long");
  auto store = PreferenceStore::Open(dir / "prefs.db");
  LogCapture log;
  PPHelper::setPP(*store, "KEY_10", std::string(1 << 20, '9') + "x", "I");
  EXPECT_EQ(store->GetInt("KEY_10", -1), 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  const std::string line = log.Lines()[0].text;
  EXPECT_NE(line.find("snapshot value of KEY_10 is not a number: \"" + std::string(80, '9') + "...\" (1048577 bytes)"),
            std::string::npos)
      << line.substr(0, 300);
  EXPECT_LT(line.size(), 200u);
}

}  // namespace
