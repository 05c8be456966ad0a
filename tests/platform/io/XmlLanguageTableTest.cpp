#include "platform/io/XmlLanguageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// `depth` elements, each the only child of the one before, around `inner`.
std::string Nested(int depth, const std::string& inner = "", const char* name = "g") {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += std::string("<") + name + ">";
  xml += inner;
  for (int i = 0; i < depth; ++i) xml += std::string("</") + name + ">";
  return xml;
}

// A text is all the text below its element, however deep, and a language may sit inside
// another language's text: both see the same words.
TEST(XmlLanguageTable, TextsGatherEverythingBelowThemAndLanguagesNestAnywhere) {
  const std::string xml =
      "<t><lang id=\"A\"><object name=\"x\">1<b>2<i>3</i></b><![CDATA[4]]></object>"
      "<object name=\"y\"><lang id=\"B\"><object name=\"z\">5</object></lang>6</object>"
      "<note><object name=\"not a text\">7</object></note></lang>"
      "<deep><deeper><lang id=\"C\"><object name=\"w\"> </object></lang></deeper></deep></t>";
  std::vector<XmlLanguage> langs;
  std::string error;
  ASSERT_TRUE(XmlLanguageTable::Parse(xml, langs, error)) << error;
  ASSERT_EQ(langs.size(), 3u);
  EXPECT_EQ(langs[0].id, "A");
  using Texts = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(langs[0].texts, (Texts{{"x", "1234"}, {"y", "56"}}));
  EXPECT_EQ(langs[1].id, "B");
  EXPECT_EQ(langs[1].texts, (Texts{{"z", "5"}}));
  EXPECT_EQ(langs[2].id, "C");
  EXPECT_EQ(langs[2].texts, (Texts{{"w", " "}}));
}

// Elements nested beyond the bound stop the reading where the first of them starts, as a fault
// in the XML does: what came before is kept, nothing at or after it is read, and a table nested
// tens of thousands deep is refused instead of running the reader out of stack.
TEST(XmlLanguageTable, NestingBeyondTheBoundIsAFaultOnItsLine) {
  const int bound = XmlLanguageTable::kMaxDepth;
  const std::string tooDeep = "elements nested deeper than " + std::to_string(bound) + " levels";
  const std::string english = "<t>\n<lang id=\"English\"><object name=\"A\">a</object></lang>\n";
  struct Case {
    const char* what;
    std::string xml;
    std::string error;
    size_t languages;
  };
  const Case cases[] = {
      {"50,000 deep", Nested(50000), "line 1: " + tooDeep, 0},
      {"50,000 deep and never closed", Nested(50000).substr(0, 50000 * 3), "line 1: " + tooDeep, 0},
      {"deep inside a text", english + "<lang id=\"Korean\"><object name=\"A\">b" + Nested(bound, "c") + "d</object></lang></t>",
       "line 3: " + tooDeep, 2},
      {"after the languages", english + "<x>\n" + Nested(bound - 1, "c") + "</x></t>", "line 4: " + tooDeep, 1},
  };
  for (const Case& c : cases) {
    std::vector<XmlLanguage> langs;
    std::string error;
    EXPECT_FALSE(XmlLanguageTable::Parse(c.xml, langs, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    ASSERT_EQ(langs.size(), c.languages) << c.what;
    if (c.languages > 0) {
      EXPECT_EQ(langs[0].texts.at(0).second, "a") << c.what;
    }
    // The text that reaches past the bound keeps only what comes before the deep element.
    if (c.languages > 1) {
      EXPECT_EQ(langs[1].texts.at(0).second, "b") << c.what;
    }
  }
}

TEST(XmlLanguageTable, NestingUpToTheBoundIsRead) {
  const int bound = XmlLanguageTable::kMaxDepth;
  // The top element, the language, its text, then elements down to the bound.
  const std::string xml = "<t><lang id=\"E\"><object name=\"A\">" + Nested(bound - 3, "deep") + "</object></lang></t>";
  std::vector<XmlLanguage> langs;
  std::string error;
  ASSERT_TRUE(XmlLanguageTable::Parse(xml, langs, error)) << error;
  ASSERT_EQ(langs.size(), 1u);
  EXPECT_EQ(langs[0].texts.at(0).second, "deep");
}

}  // namespace
