#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/StoredNumber.h"
#include "platform/runtime/LogCapture.h"
#include "platform/store/PreferenceStore.h"

namespace {

// A damaged money or time text must read as 0 with one warning naming the key, and a good one
// must read silently.
TEST(StoredNumberRead, DamagedTextReadsAsZeroWithOneWarningNamingTheKey) {
  const auto dir = std::filesystem::temp_directory_path() / ("sg-stored-number-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  auto store = PreferenceStore::Open(dir / "prefs.db");
  const struct {
    const char* stored;  // null: the key is absent
    double read;
    bool warned;
  } cases[] = {
      {"1234.5", 1234.5, false}, {"2.5E+20", 2.5e20, false}, {nullptr, 7.0, false},  // the absent text "7"
      {"lots", 0.0, true},       {"Infinity", 0.0, true},     {"1e999", 0.0, true},
      {"", 0.0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "<absent>");
    if (c.stored)
      store->SetString("KEY_0", c.stored);
    else
      store->DeleteKey("KEY_0");
    LogCapture log;
    EXPECT_EQ(StoredNumber::Read(*store, "KEY_0", "7"), c.read);
    if (c.warned) {
      ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
      EXPECT_EQ(log.Count("stored number KEY_0 is unreadable", LogLevel::Warning), 1) << log.Text();
    } else {
      EXPECT_EQ(log.Text(), "");
    }
  }
  store.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
