/*
 * Checks that DataReader parses JSON from text or file, and that a misfit is refused with a
 * DataError whose single line names the file, the place and what was wrong there. Reading goes
 * from the DataReader to its root object or array, then down through DataObject, DataArray and
 * DataValue, while a DataLocation carries the place that starts the message. The tests cover
 * broken text and depth first, then typed fields, key checks, ranges and locations, and last
 * values that outlive their parents and files on disk.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "platform/io/DataReader.h"

namespace {
namespace fs = std::filesystem;

// The message of the DataError `read` throws, or "no error".
std::string ErrorOf(const std::function<void()>& read) {
  try {
    // An exception other than DataError passes through and fails the test, so a bare parser
    // exception would be noticed here.
    read();
  } catch (const DataError& e) {
    return e.what();
  }
  return "no error";
}

// Text that is not JSON stops at the line and column, with the field being read when there is
// one; a number too large for any field stops the same way instead of with the parser's bare
// message.
struct ParseCase {
  const char* text;
  const char* line;
};

class DataReaderParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DataReaderParseTest, BrokenTextGivesOneLocatedLine) {
  const ParseCase& c = GetParam();
  // The document is thrown away: parsing alone has to raise the error, before a field is asked
  // for.
  EXPECT_EQ(ErrorOf([&] { DataReader::ReadText(c.text, "data/records/items.json"); }), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataReaderParseTest,
    testing::Values(
        ParseCase{"[{\"a\": 1},\n {\"_Int_Price\": 1e400}]",
                  "data/records/items.json: line 2, column 17: [1]._Int_Price: not valid JSON: the number 1e400 is "
                  "too large"},
        ParseCase{"{\"FeverGauge\": {\"_Arr\": [1, 2, -1e999]}}",
                  "data/records/items.json: line 1, column 32: FeverGauge._Arr[2]: not valid JSON: the number -1e999 "
                  "is too large"},
        ParseCase{"{\n  \"a\": 1,\n  \"b\": tru\n}",
                  "data/records/items.json: line 3, column 11: b: not valid JSON: syntax error while parsing value - "
                  "invalid literal; last read: '\"b\": tru<U+000A>'"},
        ParseCase{"{\"a\": [1, 2,]}",
                  "data/records/items.json: line 1, column 13: a[2]: not valid JSON: syntax error while parsing value "
                  "- unexpected ']'; expected '[', '{', or a literal"},
        ParseCase{"", "data/records/items.json: line 1, column 1: not valid JSON: syntax error while parsing value - "
                      "unexpected end of input; expected '[', '{', or a literal"},
        // The plain parse would keep the second value and drop the first without a word.
        ParseCase{"[{\"n\": 1}, {\"n\": 2, \"n\": 3}]",
                  "data/records/items.json: [1].n: written twice in one object; keep one"}));

// Nesting deeper than any file of ours needs is refused at the bracket that goes too deep,
// before anything is built from it: 200,000 brackets would otherwise run whatever walks the
// document (the library's own printing and comparing, our readers) out of stack.
TEST(DataReaderTest, NestingBeyondTheBoundIsRefusedWhereItGoesTooDeep) {
  // Taken from the reader, so the texts and columns below follow when the bound changes.
  const int bound = DataReader::kMaxDepth;
  const std::string tooDeep = "lists and objects nested deeper than " + std::to_string(bound) + " levels; not read";
  // In a run of opening brackets the nth one stands at column n and opens level n, so the first
  // one refused is number bound + 1.
  const std::string col = std::to_string(bound + 1);
  struct Case {
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {std::string(200000, '['), "data/art/deep.json: line 1, column " + col + ": " + tooDeep},
      {std::string(200000, '[') + std::string(200000, ']'), "data/art/deep.json: line 1, column " + col + ": " + tooDeep},
      {std::string(100000, '{') , "data/art/deep.json: line 1, column 2: not valid JSON: syntax error while parsing "
                                  "object key - unexpected '{'; expected string literal"},
      // Brackets inside strings do not count; the place is the line and column of the bracket.
      {"{\"s\": \"[[\\\"{{\",\n \"k\": " + std::string(bound, '['),
       "data/art/deep.json: line 2, column " + std::to_string(6 + bound) + ": " + tooDeep},
      {"[{\"a\": " + std::string(bound - 1, '[') + "]",
       "data/art/deep.json: line 1, column " + std::to_string(7 + bound - 1) + ": " + tooDeep},
  };
  // The texts run to 400,000 characters, so a failure prints only the first 80.
  for (const Case& c : cases)
    EXPECT_EQ(ErrorOf([&] { DataReader::ReadText(c.text, "data/art/deep.json"); }), c.line) << c.text.substr(0, 80);

  // The bound itself is still read whole.
  std::string deepest = std::string(bound - 1, '[') + "{\"x\": 7}" + std::string(bound - 1, ']');
  // The text has bound - 1 lists around one object, which makes exactly bound levels.
  const DataReader doc = DataReader::ReadText(deepest, "t.json");
  const nlohmann::json* at = &doc.Json();
  // Counting from 1 takes bound - 1 steps, one for each list, and ends on the innermost object.
  for (int i = 1; i < bound; ++i) at = &(*at)[0];
  EXPECT_EQ((*at)["x"], 7);
}

// A key may hold any character once escaped; one spelt into a message must not break it
// into lines.
TEST(DataReaderTest, KeysWithLineBreaksStayOnTheMessagesLine) {
  // The JSON text holds the line break as escapes of two characters each, which the parser decodes
  // into real control characters; the message spells those by code point. Column 17 is the stray
  // comma, with the escapes counted as they are written.
  EXPECT_EQ(ErrorOf([] { DataReader::ReadText("[{\"Rewa\\r\\nrd\": ,0}]", "t.json"); }),
            "t.json: line 1, column 17: [0].Rewa<U+000D><U+000A>rd: not valid JSON: syntax error while parsing value - "
            "unexpected ','; expected '[', '{', or a literal");
  const DataReader doc = DataReader::ReadText("{\"a\\tb\": -1}", "t.json");
  // The key is looked up in its decoded form, with a real tab in it, while the message shows
  // <U+0009>.
  EXPECT_EQ(ErrorOf([&] { doc.RootObject().Int("a\tb", 0); }), "t.json: a<U+0009>b: expected a whole number from 0 up, not -1");
}

TEST(DataReaderTest, ADeeplyNestedFileIsRefusedNamingIt) {
  const fs::path root = fs::path(testing::TempDir()) / ("data_reader_deep_test-" + std::to_string(::getpid()));
  fs::create_directories(root / "anim");
  std::ofstream(root / "anim" / "deep.json") << std::string(200000, '[') << std::string(200000, ']');
  const std::string line = ErrorOf([&] { DataReader::ReadData(root, "anim/deep.json"); });
  EXPECT_EQ(line.rfind("data/anim/deep.json: line 1, column ", 0), 0u) << line.substr(0, 200);
  EXPECT_NE(line.find("nested deeper than"), std::string::npos) << line.substr(0, 200);
  // The file is 400,000 brackets long; this limit makes sure that its text is not quoted in the
  // message.
  EXPECT_LT(line.size(), 200u);
  // The checks above are EXPECT, which carry on after a failure, so the folder is still removed.
  fs::remove_all(root);
}

TEST(DataReaderTest, ParsesNestedDocumentsWhole) {
  const DataReader doc = DataReader::ReadText(R"({"a": [1, {"b": [true, null, "x"]}, 2.5], "c": {}})", "t.json");
  // Compared with the JSON library's own parse of the same text, so that a value lost, added or
  // altered on the way shows up.
  EXPECT_EQ(doc.Json(), nlohmann::json::parse(R"({"a": [1, {"b": [true, null, "x"]}, 2.5], "c": {}})"));
}

// Each typed read refuses the wrong kind, the wrong range and absence with what it expected.
struct FieldCase {
  const char* name;
  const char* text;  // the record's fields
  std::function<void(DataObject&)> read;
  const char* line;
};

class DataReaderFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(DataReaderFieldTest, RefusesWithOneLine) {
  const FieldCase& c = GetParam();
  // Each case supplies only its own fields. The wrapping adds the list and the name Piano, which
  // is why the expected messages begin with record 0 ("Piano").
  const DataReader doc = DataReader::ReadText(std::string("[{\"_Str_Name\": \"Piano\", ") + c.text + "}]",
                                              "data/records/items.json");
  EXPECT_EQ(ErrorOf([&] {
              // The second argument names the field whose value labels the record in messages.
              DataObject r = doc.RootArray().Record(0, "_Str_Name");
              c.read(r);
            }),
            c.line)
      << c.name;
}

// The two large integers guard against narrowing. 4294967296 is 2^32 and would become 0 if cut to
// 32 bits. 18446744073709551615 is 2^64 - 1 and would become -1 as a signed number, which the
// minimum of -1 would let through, so the range must hold for the full value. 1e300 is a valid
// double but far above the largest float, about 3.4e38. A bad list element is named by its index,
// as _Arr[2], while a colour is refused as a whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataReaderFieldTest,
    testing::Values(
        FieldCase{"negative", "\"_Int_Price\": -3", [](DataObject& r) { r.Int("_Int_Price", 0); },
                  "data/records/items.json: record 0 (\"Piano\"): _Int_Price: expected a whole number from 0 up, not -3"},
        FieldCase{"above max", "\"_Int_Type\": 4", [](DataObject& r) { r.Int("_Int_Type", 0, 3); },
                  "data/records/items.json: record 0 (\"Piano\"): _Int_Type: expected a whole number from 0 to 3, not 4"},
        FieldCase{"fraction", "\"_Int_Type\": 2.5", [](DataObject& r) { r.Int("_Int_Type"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Int_Type: expected a whole number, not 2.5"},
        FieldCase{"beyond 32 bits", "\"_Int_Type\": 4294967296", [](DataObject& r) { r.Int("_Int_Type"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Int_Type: expected a whole number, not 4294967296"},
        FieldCase{"unsigned beyond 32 bits", "\"_Int_Type\": 18446744073709551615",
                  [](DataObject& r) { r.Int("_Int_Type", -1); },
                  "data/records/items.json: record 0 (\"Piano\"): _Int_Type: expected a whole number from -1 up, not "
                  "18446744073709551615"},
        FieldCase{"text for a number", "\"_Int_Type\": \"3\"", [](DataObject& r) { r.Int("_Int_Type"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Int_Type: expected a whole number, not \"3\""},
        FieldCase{"missing", "\"x\": 1", [](DataObject& r) { r.Int("_Int_Price", 0); },
                  "data/records/items.json: record 0 (\"Piano\"): _Int_Price: missing: expected a whole number from 0 "
                  "up"},
        FieldCase{"not above", "\"_Double_Rate\": 0", [](DataObject& r) { r.Double("_Double_Rate", NumberRange::Above(0)); },
                  "data/records/items.json: record 0 (\"Piano\"): _Double_Rate: expected a number above 0, not 0"},
        FieldCase{"between", "\"_Double_Rate\": 1.5",
                  [](DataObject& r) { r.Double("_Double_Rate", NumberRange::Between(0, 1)); },
                  "data/records/items.json: record 0 (\"Piano\"): _Double_Rate: expected a number from 0 to 1, not 1.5"},
        FieldCase{"too large for a float", "\"_Float_Scale\": 1e300", [](DataObject& r) { r.Float("_Float_Scale"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Float_Scale: expected a number that fits a float, "
                  "not 1e+300"},
        FieldCase{"bool", "\"_Bool_On\": 1", [](DataObject& r) { r.Bool("_Bool_On"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Bool_On: expected true or false, not 1"},
        FieldCase{"empty text", "\"_Sprite\": \"\"", [](DataObject& r) { r.String("_Sprite", EmptyText::Refused); },
                  "data/records/items.json: record 0 (\"Piano\"): _Sprite: expected a non-empty text, not \"\""},
        FieldCase{"colour channel", "\"_Color\": [0, 0, 2, 1]", [](DataObject& r) { r.Colour("_Color"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Color: expected a colour [r, g, b, a] with channels "
                  "from 0 to 1, not [0,0,2,1]"},
        FieldCase{"colour size", "\"_Color\": [0, 0, 1]", [](DataObject& r) { r.Colour("_Color"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Color: expected a colour [r, g, b, a] with channels "
                  "from 0 to 1, not [0,0,1]"},
        FieldCase{"array element", "\"_Arr\": [1, 2, -1]", [](DataObject& r) { r.IntArray("_Arr", 0); },
                  "data/records/items.json: record 0 (\"Piano\"): _Arr[2]: expected a whole number from 0 up, not -1"},
        FieldCase{"array size", "\"_Arr\": [1]", [](DataObject& r) { r.Array("_Arr", 3); },
                  "data/records/items.json: record 0 (\"Piano\"): _Arr: expected a list of at least 3 elements, not 1 "
                  "element"},
        FieldCase{"object for a list", "\"_Arr\": {}", [](DataObject& r) { r.Array("_Arr"); },
                  "data/records/items.json: record 0 (\"Piano\"): _Arr: expected a list, not {}"},
        FieldCase{"nested record",
                  "\"_Arr_Items\": [{\"_Int_Count\": 1}, {\"_Int_Count\": 0}]",
                  [](DataObject& r) {
                    DataArray items = r.Array("_Arr_Items");
                    // Record 0 has a count of 1 and meets the minimum; record 1 with 0 throws and
                    // ends the loop. No label field is given, so the message shows the bare number
                    // after the outer record and the list's name.
                    for (size_t i = 0; i < items.size(); ++i) items.Record(i).Int("_Int_Count", 1);
                  },
                  "data/records/items.json: record 0 (\"Piano\") _Arr_Items record 1: _Int_Count: expected a whole "
                  "number from 1 up, not 0"},
        FieldCase{"nested object", "\"Sub\": {\"a\": {\"b\": null}}",
                  [](DataObject& r) { r.Object("Sub").Object("a").String("b"); },
                  "data/records/items.json: record 0 (\"Piano\"): Sub.a.b: expected a text, not null"},
        FieldCase{"unknown key", "\"_Int_Pirce\": 3",
                  [](DataObject& r) {
                    r.String("_Str_Name");
                    // With the key misspelt, this read takes its fallback without complaint, so
                    // only the check after it can bring the mistake to light.
                    r.IntOr("_Int_Price", 0);
                    // Holds the record's keys against those read or allowed so far, so it has to
                    // come after the reads.
                    r.NoOtherKeys();
                  },
                  "data/records/items.json: record 0 (\"Piano\"): unknown field \"_Int_Pirce\""},
        FieldCase{"notes allowed, others not", "\"about\": \"x\", \"b\": 1",
                  [](DataObject& r) {
                    // Allow accepts keys without reading them; b is neither read nor allowed and
                    // gets reported.
                    r.Allow({"about", "_Str_Name"});
                    r.NoOtherKeys();
                  },
                  "data/records/items.json: record 0 (\"Piano\"): unknown field \"b\""},
        FieldCase{"all read", "\"a\": 1",
                  [](DataObject& r) {
                    r.String("_Str_Name");
                    r.Int("a");
                    // Both keys of the record have been read, so nothing is left over and this
                    // must not throw.
                    r.NoOtherKeys();
                  },
                  "no error"}));

TEST(DataReaderTest, OptionalFieldsFallBackOnlyWhenAbsent) {
  const DataReader doc = DataReader::ReadText(R"({"a": 2, "f": 0.5, "s": "x", "b": true, "c": [0, 0.5, 1, 1]})", "t");
  DataObject o = doc.RootObject();
  EXPECT_EQ(o.IntOr("a", 7), 2);
  // z is absent, so the fallback 7 comes back, whereas the line above has the same fallback and
  // still gets the 2 from the text.
  EXPECT_EQ(o.IntOr("z", 7), 7);
  EXPECT_FLOAT_EQ(o.FloatOr("f", 3.0f), 0.5f);
  EXPECT_EQ(o.StringOr("s", "y"), "x");
  EXPECT_TRUE(o.BoolOr("b", false));
  EXPECT_EQ(o.ColourOr("c", Color{}), (Color{0.0f, 0.5f, 1.0f, 1.0f}));
  // A present value is still checked, fallback or not.
  EXPECT_EQ(ErrorOf([&] { o.IntOr("a", 0, 5); }), "t: a: expected a whole number from 5 up, not 2");
  // The five keys in the text have each been read above, so this must not throw. z was asked for
  // but is not in the text, and that does not matter here.
  o.NoOtherKeys();
}

TEST(DataReaderTest, WholeFloatsAreWholeNumbers) {
  const DataReader doc = DataReader::ReadText(R"({"a": 3.0, "b": -1e3})", "t");
  DataObject o = doc.RootObject();
  // The parser stores 3.0 and -1e3 as floating-point values. Int takes them because they have no
  // fraction; the 2.5 in the table above is refused.
  EXPECT_EQ(o.Int("a"), 3);
  EXPECT_EQ(o.Int("b"), -1000);
}

TEST(DataReaderTest, RangesSayWhatTheyAccept) {
  // From includes its bound and Above leaves it out, so 0 itself is what tells them apart.
  EXPECT_TRUE(NumberRange::From(0).Contains(0.0));
  EXPECT_FALSE(NumberRange::Above(0).Contains(0.0));
  // Even the range without limits takes finite numbers only.
  EXPECT_FALSE(NumberRange::Any().Contains(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(NumberRange::Any().Contains(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(NumberRange::UpTo(1).Contains(1.5));
  EXPECT_EQ(NumberRange::UpTo(5).Describe(), "up to 5");
  EXPECT_EQ(NumberRange::Above(0).Describe(), "above 0");
  // A NaN made in code (a blend of bad inputs) is refused like a bad literal.
  const nlohmann::json nan = std::numeric_limits<double>::quiet_NaN();
  // The JSON library prints NaN as null, so the message speaks of null although the value is held
  // as a number.
  EXPECT_EQ(ErrorOf([&] { DataValue(nan, DataLocation("t")).Double(); }), "t: expected a number, not null");
}

TEST(DataReaderTest, PartsAndFieldsSpellTheirPlace) {
  // The place follows the file after a colon, with fields joined by dots and indexes in brackets.
  // Parts are separated by spaces and closed by a colon before the first field.
  const DataLocation top("data/art/ui.json");
  EXPECT_EQ(top.Text(), "data/art/ui.json");
  EXPECT_EQ(top.Field("sprites").Index(3).Text(), "data/art/ui.json: sprites[3]");
  const DataLocation layer = top.Part("sprite \"coin\"").Part("layer 2");
  EXPECT_EQ(layer.Field("fill").Field("stops").Index(1).Text(), "data/art/ui.json: sprite \"coin\" layer 2: fill.stops[1]");
  // A location outlives the ones it was made from.
  DataLocation kept = DataLocation("f").Field("a");
  // kept is replaced by a location made from itself, and its first value came from temporaries, so
  // a location must not depend on a parent that is already gone.
  kept = kept.Field("b");
  EXPECT_EQ(kept.Text(), "f: a.b");
  EXPECT_EQ(kept.File(), "f");
}

TEST(DataReaderTest, RecordsWithoutALabelShowTheirNumber) {
  const DataReader doc = DataReader::ReadText(R"([{"a": 1}, 5])", "data/records/x.json");
  DataArray list = doc.RootArray(1);
  // The record has no "name" field. That is no error in itself: the label is left out and the
  // number remains.
  EXPECT_EQ(ErrorOf([&] { list.Record(0, "name").Int("a", 2); }),
            "data/records/x.json: record 0: a: expected a whole number from 2 up, not 1");
  // Record itself refuses the 5, before a field is read from it.
  EXPECT_EQ(ErrorOf([&] { list.Record(1, "name"); }),
            "data/records/x.json: record 1: expected an object of fields, not 5");
  // The minimum of 1 that the two-element list met above refuses the empty list here.
  EXPECT_EQ(ErrorOf([&] { DataReader::ReadText("[]", "data/records/x.json").RootArray(1); }),
            "data/records/x.json: expected a list of at least 1 element, not 0 elements");
}

TEST(DataReaderTest, OnlyKeysRefusesAMisspeltFieldBeforeItsTwinGoesMissing) {
  const DataReader doc = DataReader::ReadText(R"({"states": [{"name": "S", "lenght": 1}]})", "anim.json");
  DataObject state = doc.RootObject().Array("states").At(0).Object();
  // The misspelling is reported directly. Without this check, the read below would only say that
  // length is missing and give no hint of the field that was meant for it.
  EXPECT_EQ(ErrorOf([&] { state.OnlyKeys({"name", "length"}); }), "anim.json: states[0]: unknown field \"lenght\"");
  EXPECT_EQ(ErrorOf([&] { state.Float("length"); }), "anim.json: states[0].length: missing: expected a number");
}

// Values and objects taken out of a temporary parent keep their place: they are what the
// readers hand from one function to the next.
TEST(DataReaderTest, ValuesTakenOutKeepTheirPlace) {
  const DataReader doc = DataReader::ReadText(R"({"a": {"b": [{"c": "x"}, [1, "y"]]}})", "t.json");
  // The objects and arrays in this chain are temporaries, gone at the end of the statement, yet
  // the value has to keep its full path from the root, a.b[0].c.
  const DataValue c = doc.RootObject().Object("a").Array("b").At(0).Object().Get("c");
  EXPECT_EQ(ErrorOf([&] { c.Int(); }), "t.json: a.b[0].c: expected a whole number, not \"x\"");
  const DataArray pair = doc.RootObject().Object("a").Array("b").At(1).Array();
  // The 1 at the front is a valid number, so the blame falls on the text at index 1.
  EXPECT_EQ(ErrorOf([&] { pair.Floats(); }), "t.json: a.b[1][1]: expected a number, not \"y\"");
  DataObject a = doc.RootObject().Object("a");
  // Read as whole numbers, the list b fails at its first element, which the message quotes as
  // compact JSON.
  EXPECT_EQ(ErrorOf([&] { a.IntArray("b"); }), "t.json: a.b[0]: expected a whole number, not {\"c\":\"x\"}");
}

TEST(DataReaderTest, ValuesStayValidWhenTheReaderMoves) {
  DataReader doc = DataReader::ReadText(R"({"a": {"b": 4}})", "t");
  DataObject a = doc.RootObject().Object("a");
  // The object a was taken before this move and is read after it, so it must not depend on the
  // address of the reader that gave it out. The label has to move along too.
  DataReader moved = std::move(doc);
  EXPECT_EQ(a.Int("b"), 4);
  EXPECT_EQ(moved.Label(), "t");
}

TEST(DataReaderTest, FilesAreNamedByTheirPlaceUnderTheDataRoot) {
  const fs::path root = fs::path(testing::TempDir()) / ("data_reader_test-" + std::to_string(::getpid()));
  fs::create_directories(root / "records");
  std::ofstream(root / "records" / "x.json") << "{\"a\": -1}";
  const DataReader doc = DataReader::ReadData(root, "records/x.json");
  // The root is a temporary folder with another name, yet the message gives data/ plus the path
  // below the root.
  EXPECT_EQ(ErrorOf([&] { doc.RootObject().Int("a", 0); }), "data/records/x.json: a: expected a whole number from 0 up, not -1");
  const std::string missing = ErrorOf([&] { DataReader::ReadData(root, "records/none.json"); });
  // Only the start is compared; what follows "cannot open" is left open.
  EXPECT_EQ(missing.rfind("data/records/none.json: cannot open ", 0), 0u) << missing;
  fs::remove_all(root);
}
}  // namespace
