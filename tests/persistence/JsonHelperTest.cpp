/*
 * Writes lists of KVS entries with JsonHelper::ToJson, reads them back with FromJson and expects
 * the same entries in the same order. It also gives FromJson hand-written text, some with extra
 * members to skip and some to be refused with a reason. Each test builds its own input and shares
 * nothing with the others. The last one stands apart and checks how LocalTime::SpanText writes
 * tick counts, the form the SYNCTIME samples have.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "persistence/JsonHelper.h"
#include "platform/time/LocalTime.h"

namespace {

TEST(JsonHelper, WritesOneMemberALineInOrderAndReadsItBack) {
  const std::vector<KVS> items = {{"SYNCTIME", "3425.10:00:00", "S"}, {"BUF_0", "0", "I"}, {"KEY_0", "1E+15", "S"}};
  const std::string text = JsonHelper::ToJson(items, true);
  // Every member on its own line, Key before Value before DataType, integers as text.
  std::istringstream lines(text);
  std::vector<std::string> trimmed;
  // Only the indentation is cut, so the checks do not depend on its width. On a blank line
  // find_first_not_of would give npos and substr would throw, failing the test.
  for (std::string line; std::getline(lines, line);) trimmed.push_back(line.substr(line.find_first_not_of(' ')));
  ASSERT_GE(trimmed.size(), 7u) << text;
  EXPECT_EQ(trimmed[0], "{");
  EXPECT_EQ(trimmed[1], "\"Items\": [");
  EXPECT_EQ(trimmed[3], "\"Key\": \"SYNCTIME\",");
  EXPECT_EQ(trimmed[4], "\"Value\": \"3425.10:00:00\",");
  EXPECT_EQ(trimmed[5], "\"DataType\": \"S\"");
  EXPECT_NE(text.find("\"Value\": \"0\""), std::string::npos) << "integers travel as text";
  std::string why;
  EXPECT_EQ(JsonHelper::FromJson(text, why), items) << why;
}

// The cloud payload is the file's bytes read as ASCII: text outside ASCII must not be lost on
// the way, so it is written escaped.
TEST(JsonHelper, TextOutsideAsciiTravelsEscapedAndComesBackWhole) {
  const std::vector<KVS> items = {{"NAME", "스크래치 \xF0\x9F\x8E\x9F", "S"}};
  const std::string text = JsonHelper::ToJson(items, true);
  // Unsigned, because a plain char may be signed, and then a byte such as 0xF0 would be negative
  // and pass.
  for (unsigned char c : text) ASSERT_LT(c, 0x80) << text;
  std::string why;
  EXPECT_EQ(JsonHelper::FromJson(text, why), items) << why;
}

// A cloud save applies the entries it has just written without reading the file back when they
// are plain printable ASCII; that is only sound while such entries read back exactly as written.
TEST(JsonHelper, PlainPrintableTextReadsBackExactlyAsWritten) {
  std::string everyPrintable;
  for (char c = 0x20; c <= 0x7e; ++c) everyPrintable += c;
  const std::vector<std::vector<KVS>> cases = {
      {},
      {{"", "", ""}},
      {{"KEY_0", "1.5E+15", "S"}, {"_KEY_50", "-1", "S"}, {"KEY_10", "7", "I"}},
      {{"quote\"d", "back\\slash", "S"}, {"braces{}[]", "a:b,c", "S"}, {"  spaced  ", " ", "F"}},
      {{everyPrintable, everyPrintable, everyPrintable}},
      {{"TASK_DATE", "12/24/2026 10:00:00", "S"}, {"SYNCTIME", "3425.10:00:00", "S"}, {"UUID", "0f1e-2d3c", "S"}},
  };
  for (const auto& items : cases) {
    for (const bool pretty : {true, false}) {
      std::string why;
      const auto back = JsonHelper::FromJson(JsonHelper::ToJson(items, pretty), why);
      ASSERT_TRUE(back.has_value()) << why;
      EXPECT_EQ(*back, items) << JsonHelper::ToJson(items, pretty);
    }
  }
}

TEST(JsonHelper, ReadsAnyWhitespaceAndIgnoresOtherMembers) {
  std::string why;
  // Members are found by name, so the type may come first and the key last. Version and Note may
  // hold numbers because they are ignored; a number as Value is refused.
  const auto items = JsonHelper::FromJson(
      "{\"Version\":2,\"Items\":[{\"DataType\":\"I\",\"Value\":\"5\",\"Key\":\"A\",\"Note\":1}]}", why);
  ASSERT_TRUE(items) << why;
  EXPECT_EQ(*items, (std::vector<KVS>{{"A", "5", "I"}}));
}

TEST(JsonHelper, RefusesWhatIsNoSnapshot) {
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // In the last case the padding alone is kMaxBytes long, so the whole text is longer still, while
  // its empty Items list would be acceptable by itself. Names are matched by case: "items" does
  // not count as "Items".
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"Items\": [{\"Key\": \"A\", \"Val"},
      {"not an object", "[1, 2]"},
      {"no Items", "{\"items\": []}"},
      {"Items not a list", "{\"Items\": {\"Key\": \"A\"}}"},
      {"an entry not an object", "{\"Items\": [\"A\"]}"},
      {"a value that is a number", "{\"Items\": [{\"Key\": \"A\", \"Value\": 5, \"DataType\": \"I\"}]}"},
      {"a missing type", "{\"Items\": [{\"Key\": \"A\", \"Value\": \"5\"}]}"},
      {"a member written twice", "{\"Items\": [{\"Key\": \"A\", \"Key\": \"B\", \"Value\": \"5\", \"DataType\": \"I\"}]}"},
      {"nested far too deep", "{\"Items\": " + deep + "}"},
      {"larger than a snapshot can be", "{\"Items\": [], \"pad\": \"" + std::string(JsonHelper::kMaxBytes, 'x') + "\"}"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(JsonHelper::FromJson(c.text, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(LocalTime, SpanTextHasDaysAndSevenFractionDigitsOnlyWhenThereIsAFraction) {
  // One tick past a whole second reads .0000001, so a second is 10,000,000 ticks. The minus sign
  // covers the whole span: two days and an hour below zero is -2.01:00:00, not -3.23:00:00.
  constexpr int64_t s = LocalTime::kTicksPerSecond;
  const struct {
    int64_t ticks;
    const char* text;
  } cases[] = {
      {0, "0.00:00:00"},
      {(3425LL * 86400 + 10 * 3600) * s, "3425.10:00:00"},
      {(86400 + 3 * 3600 + 4 * 60 + 5) * s + 1, "1.03:04:05.0000001"},
      {59 * s + s / 2, "0.00:00:59.5000000"},
      {-(2 * 86400 + 3600) * s, "-2.01:00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalTime::SpanText(c.ticks), c.text) << c.ticks;
}

}  // namespace
