#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "core/RunStatics.h"
#include "core/StoredNumber.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/LogCapture.h"
#include "platform/runtime/LogValue.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace {
using Found = StoredNumber::Found;

// A store of its own for each case, seen through a fresh run of the application.
class Stored {
public:
  explicit Stored(const std::filesystem::path& db) : store_(PreferenceStore::Open(db)) { ctx_.SetPrefs(store_.get()); }
  PreferenceStore& Store() { return *store_; }
  AppContext& Ctx() { return ctx_; }

private:
  std::unique_ptr<PreferenceStore> store_;
  AppContext ctx_;
};

// What the test puts under the key: a text, an integer, a float, or nothing.
struct Value {
  enum { None, Text, Int, Float } kind = None;
  std::string s;
  int32_t i = 0;
  float f = 0;
  void Put(PreferenceStore& store, const char* key) const {
    if (kind == Text) store.SetString(key, s);
    if (kind == Int) store.SetInt(key, i);
    if (kind == Float) store.SetFloat(key, f);
  }
};
Value Text(std::string s) { return {Value::Text, std::move(s)}; }
Value Int(int32_t i) { return {Value::Int, {}, i}; }
Value Float(float f) { return {Value::Float, {}, 0, f}; }

// A damaged money or time text must read as 0 with one warning naming the key, and a good one
// must read silently.
TEST(StoredNumberRead, DamagedTextReadsAsZeroWithOneWarningNamingTheKey) {
  TempDir dir{"stored-number"};
  const struct {
    const char* stored;  // null: the key is absent
    double read;
    bool warned;
  } cases[] = {
      {"1234.5", 1234.5, false}, {"2.5E+20", 2.5e20, false}, {nullptr, 7.0, false},  // the absent text "7"
      {"lots", 0.0, true},       {"Infinity", 0.0, true},     {"1e999", 0.0, true},
      {"", 0.0, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "<absent>");
    Stored s(dir / std::to_string(n++) / "prefs.db");
    if (c.stored) s.Store().SetString("KEY_0", c.stored);
    LogCapture log;
    EXPECT_EQ(StoredNumber::Read(s.Ctx(), "KEY_0", "7"), c.read);
    if (c.warned) {
      ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
      EXPECT_EQ(log.Count("stored number KEY_0 is unreadable", LogLevel::Warning), 1) << log.Text();
    } else {
      EXPECT_EQ(log.Text(), "");
    }
  }
}

// Money: whatever the store holds, the wallet gets an amount of 0 or more, and every value
// that was not a plain amount is told once, in a short line.
TEST(StoredNumberRead, AmountsAreNeverNegativeAndEveryOddValueIsToldOnce) {
  TempDir dir{"stored-amount"};
  const std::string huge(1 << 20, '7');
  const struct {
    Value stored;
    double read;
    const char* line;  // what the one warning says; null: no warning
  } cases[] = {
      {Text("1370000"), 1370000, nullptr},
      {Int(5), 5, nullptr},  // money written as an integer reads as its value
      {Float(2.5f), 2.5, nullptr},
      {Text("-5"), 0, "stored amount KEY_0 is below 0 (the text \"-5\"); reading it as 0"},
      {Int(INT_MIN), 0, "stored amount KEY_0 is below 0 (the integer -2147483648); reading it as 0"},
      {Float(std::numeric_limits<float>::quiet_NaN()), 0, "stored number KEY_0 is unreadable (the float nan)"},
      {Text(huge + "x"), 0, "stored number KEY_0 is unreadable (the text \"7777"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    Stored s(dir / std::to_string(n++) / "prefs.db");
    c.stored.Put(s.Store(), "KEY_0");
    LogCapture log;
    EXPECT_EQ(StoredNumber::ReadAmount(s.Ctx(), "KEY_0", "0"), c.read);
    EXPECT_EQ(StoredNumber::ReadAmount(s.Ctx(), "KEY_0", "0"), c.read);  // read again: nothing more said
    if (!c.line) {
      EXPECT_EQ(log.Text(), "");
      continue;
    }
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text().substr(0, 400);
    EXPECT_EQ(log.Count(c.line, LogLevel::Warning), 1) << log.Text().substr(0, 400);
    EXPECT_LT(log.Text().size(), 200u) << "a log line quotes at most 80 bytes of a value";
  }
}

// Levels and counts: a value of another kind that reads cleanly as an integer is taken; any
// other is told with its key and read as absent; a number outside the range is brought to its
// nearest end, and told.
TEST(StoredNumberRead, IntegersAreTakenClampedOrReadAsAbsentEachWithItsLine) {
  TempDir dir{"stored-int"};
  const struct {
    Value stored;
    int32_t read;
    Found found;
    const char* line;
  } cases[] = {
      {Int(3), 3, Found::Clean, nullptr},
      {Value{}, 0, Found::Absent, nullptr},
      {Text("8"), 8, Found::Clean, nullptr},
      {Float(8.0f), 8, Found::Clean, nullptr},
      {Text("+7"), 7, Found::Clean, nullptr},
      {Int(9), 8, Found::Clamped, "stored value KEY_10 = 9 is outside 0..8; read as 8"},
      {Int(INT_MAX), 8, Found::Clamped, "stored value KEY_10 = 2147483647 is outside 0..8; read as 8"},
      {Int(INT_MIN), 0, Found::Clamped, "stored value KEY_10 = -2147483648 is outside 0..8; read as 0"},
      {Text("-1"), 0, Found::Clamped, "stored value KEY_10 = -1 is outside 0..8; read as 0"},
      {Float(8.5f), 0, Found::Unreadable, "stored value KEY_10 is not a 32-bit integer (the float 8.5); taken as absent"},
      {Float(3e9f), 0, Found::Unreadable, "stored value KEY_10 is not a 32-bit integer (the float 3e+09)"},
      {Text("9999999999"), 0, Found::Unreadable,
       "stored value KEY_10 is not a 32-bit integer (the text \"9999999999\"); taken as absent"},
      {Text("8 "), 0, Found::Unreadable, "stored value KEY_10 is not a 32-bit integer (the text \"8 \")"},
      {Text(""), 0, Found::Unreadable, "stored value KEY_10 is not a 32-bit integer (the text \"\")"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    Stored s(dir / std::to_string(n++) / "prefs.db");
    c.stored.Put(s.Store(), "KEY_10");
    LogCapture log;
    const StoredNumber::Int got = StoredNumber::ReadInt(s.Ctx(), "KEY_10", 0, 0, 8);
    StoredNumber::ReadInt(s.Ctx(), "KEY_10", 0, 0, 8);
    EXPECT_EQ(got.value, c.read);
    EXPECT_EQ(got.found, c.found);
    if (!c.line) {
      EXPECT_EQ(log.Text(), "");
      continue;
    }
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_EQ(log.Count(c.line, LogLevel::Warning), 1) << log.Text();
  }
}

// Rows the store could not take from the file (a kind it does not know, an integer beyond 32
// bits) read as absent, but are told apart from a key never written.
TEST(StoredNumberRead, RowsTheStoreCouldNotReadAreToldAndReadAsAbsent) {
  TempDir dir{"stored-rows"};
  const auto db = dir / "prefs.db";
  PreferenceStore::Open(db);
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "INSERT INTO prefs(key, kind, ival) VALUES('KEY_10', 0, 5000000000), ('KEY_11', 7, 1), "
                         "('KEY_0', 9, 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);

  Stored s(db);
  LogCapture log;
  EXPECT_EQ(StoredNumber::ReadInt(s.Ctx(), "KEY_10", 0, 0, 8).found, Found::Unreadable);
  EXPECT_EQ(StoredNumber::ReadInt(s.Ctx(), "KEY_11", 0, 0, 8).found, Found::Unreadable);
  EXPECT_EQ(StoredNumber::ReadInt(s.Ctx(), "KEY_12", 0, 0, 8).found, Found::Absent);
  EXPECT_EQ(StoredNumber::ReadAmount(s.Ctx(), "KEY_0", "0"), 0.0);
  EXPECT_EQ(log.Count("stored value KEY_10 could not be read (an integer beyond 32 bits: 5000000000); taken as absent",
                      LogLevel::Warning),
            1)
      << log.Text();
  EXPECT_EQ(log.Count("stored value KEY_11 could not be read (an entry of unknown kind 7)", LogLevel::Warning), 1)
      << log.Text();
  EXPECT_EQ(log.Count("stored number KEY_0 could not be read (an entry of unknown kind 9)", LogLevel::Warning), 1)
      << log.Text();
  EXPECT_EQ(log.Lines().size(), 3u) << log.Text();

  // Written again, the key is an ordinary one; the row in the file is replaced only by a flush.
  s.Store().SetInt("KEY_10", 2);
  EXPECT_EQ(StoredNumber::ReadInt(s.Ctx(), "KEY_10", 0, 0, 8).found, Found::Clean);
  EXPECT_TRUE(s.Store().UnreadableEntry("KEY_10").empty());
  s.Store().DeleteKey("KEY_11");
  EXPECT_EQ(StoredNumber::ReadInt(s.Ctx(), "KEY_11", 0, 0, 8).found, Found::Absent);
}

TEST(LogValueQuote, CutsLongValuesAtEightyBytesOnACharacterBoundary) {
  EXPECT_EQ(LogValue::Quote("abc"), "\"abc\"");
  const std::string eighty(80, 'a');
  EXPECT_EQ(LogValue::Quote(eighty), "\"" + eighty + "\"");
  EXPECT_EQ(LogValue::Quote(eighty + "b"), "\"" + eighty + "...\" (81 bytes)");
  // A two-byte character that would straddle the cut is left out whole.
  const std::string accented = std::string(79, 'a') + "\xc3\xa9" + "zz";
  EXPECT_EQ(LogValue::Quote(accented), "\"" + std::string(79, 'a') + "...\" (83 bytes)");
}

}  // namespace
