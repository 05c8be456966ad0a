/*
 * Tests the language table parser by itself, and the LanguageControl component in a room that
 * holds nothing else. Parser tests call XmlLanguageTable::Parse on a string. Component tests first
 * set the stored LANG value or the scripted device language and then call Start, because the
 * component picks its language while it wakes. Languages are addressed by their position in the
 * table, so here 0 is English and 1 is Korean.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/io/XmlLanguageTable.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedShell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "support/TempDir.h"

namespace {

// Two languages, the second nested deeper than the first, with the odd things a hand-written
// table holds: entities, a nested element inside a text, a child that is not an "object".
constexpr const char* kTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<table>
  <lang id="English">
    <object name="ITEM_5">Lucky Hat</object>
    <object name="NOTI_T0">Fish &amp; Chips</object>
    <object name="TWICE">first</object>
    <object name="TWICE">second</object>
    <note name="ITEM_6">not a text</note>
  </lang>
  <group>
    <lang id="Korean">
      <object name="ITEM_5">행운 모자</object>
      <object name="MIXED">a<b>b</b>c</object>
    </lang>
  </group>
</table>)";

class LanguageControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    ctx_.SetShell(&shell_);
  }
  // The engine works through ctx_, which holds a bare pointer to the store, so the engine goes
  // first.
  void TearDown() override {
    engine_.reset();
    prefs_.reset();
  }

  // Builds a room holding only the language control; it wakes when the room is built.
  LanguageControl& Start(std::string_view table = kTable) {
    // Copied into a member because the builder reads it through `this` when the room loads. A
    // second Start replaces the engine, so a reference returned by an earlier Start must not be
    // used any more.
    table_ = table;
    engine_ = std::make_unique<Engine>(ctx_);
    engine_->Rooms().Register(0, "R", [this](Room& room) {
      lc_ = &room.CreateObject("LanguageControl").AddComponent<LanguageControl>();
      lc_->GameAsset = table_;
    });
    engine_->LoadRoomNow(0);
    return *lc_;
  }

  TempDir dir_{"lang"};
  std::unique_ptr<PreferenceStore> prefs_;
  ScriptedShell shell_;
  AppContext ctx_;
  std::unique_ptr<Engine> engine_;
  std::string table_;
  // Points into the current engine's room; set by the builder on each Start.
  LanguageControl* lc_ = nullptr;
};

}  // namespace

TEST(XmlLanguageTable, ReadsLanguagesAtAnyDepthWithTheirTextContent) {
  std::vector<XmlLanguage> langs;
  std::string error;
  ASSERT_TRUE(XmlLanguageTable::Parse(kTable, langs, error)) << error;
  ASSERT_EQ(langs.size(), 2u);
  EXPECT_EQ(langs[0].id, "English");
  EXPECT_EQ(langs[1].id, "Korean");
  // The four are ITEM_5, NOTI_T0 and both TWICE entries: the parser keeps duplicates, and choosing
  // between them is left to the lookup.
  ASSERT_EQ(langs[0].texts.size(), 4u);  // the <note> is not a text
  EXPECT_EQ(langs[0].texts[1].second, "Fish & Chips");
  // MIXED is written a<b>b</b>c; the text of the nested element is joined in reading order.
  EXPECT_EQ(langs[1].texts[1].second, "abc");
}

// Korean is opened but never closed, so Parse returns false and fills the error, yet English,
// which was complete, stays usable. Whether the half-read Korean is kept is left open: the test
// asks only that the list is not empty.
TEST(XmlLanguageTable, ABrokenTableKeepsTheLanguagesBeforeTheFault) {
  std::vector<XmlLanguage> langs;
  std::string error;
  const std::string broken = R"(<t><lang id="English"><object name="A">a</object></lang><lang id="Korean"><object name="A">)";
  EXPECT_FALSE(XmlLanguageTable::Parse(broken, langs, error));
  EXPECT_FALSE(error.empty());
  ASSERT_FALSE(langs.empty());
  EXPECT_EQ(langs[0].id, "English");
  EXPECT_EQ(langs[0].texts.at(0).second, "a");
}

TEST_F(LanguageControlTest, FirstStartFollowsTheDeviceLanguageAndStoresIt) {
  shell_.SetDeviceLanguage("Korean");
  LanguageControl& lc = Start();
  EXPECT_EQ(lc.GetLanguageIndex(), 1);
  // The default of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(prefs_->GetInt("LANG", -1), 1);
  // The two-argument form joins prefix and number, so this looks up ITEM_5.
  EXPECT_EQ(lc.getCurrentLanguageText("ITEM_", 5), "행운 모자");
  EXPECT_FALSE(prefs_->HasPendingWrites());  // stored at once
}

TEST_F(LanguageControlTest, AnUnknownDeviceLanguageFallsBackWithoutStoring) {
  shell_.SetDeviceLanguage("French");
  LanguageControl& lc = Start();
  EXPECT_EQ(lc.GetLanguageIndex(), 0);
  // With nothing stored, the fallback does not turn into the player's choice.
  EXPECT_FALSE(prefs_->HasKey("LANG"));
  EXPECT_EQ(lc.getCurrentLanguageText("ITEM_5"), "Lucky Hat");
}

TEST_F(LanguageControlTest, AStoredChoiceWinsOverTheDeviceLanguage) {
  // Index 0 is a real choice and must not be taken for "nothing stored"; otherwise Korean would
  // win here.
  prefs_->SetInt("LANG", 0);
  shell_.SetDeviceLanguage("Korean");
  EXPECT_EQ(Start().GetLanguageIndex(), 0);
}

// The index in use and the stored one may differ: with 7 stored and two languages in the table, 0
// is used.
TEST_F(LanguageControlTest, AStoredIndexBeyondTheTableStartsInLanguageZero) {
  prefs_->SetInt("LANG", 7);
  LanguageControl& lc = Start();
  EXPECT_EQ(lc.GetLanguageIndex(), 0);
  EXPECT_EQ(lc.getCurrentLanguageText("ITEM_5"), "Lucky Hat");
  EXPECT_EQ(prefs_->GetInt("LANG", -1), 7);  // kept, in case the language comes back
}

TEST_F(LanguageControlTest, ABrokenTableStillStarts) {
  shell_.SetDeviceLanguage("Korean");
  // The table breaks off inside the second <lang> tag, so only English is read, the device's
  // Korean finds no match and index 0 is used.
  LanguageControl& lc = Start("<t><lang id=\"English\"><object name=\"A\">a</object></lang><lang");
  EXPECT_EQ(lc.GetLanguageIndex(), 0);
  EXPECT_EQ(lc.getCurrentLanguageText("A"), "a");
  // With no language at all the index is still 0, and lookups must give an empty text rather than
  // fail.
  LanguageControl& none = Start("");
  EXPECT_EQ(none.GetLanguageIndex(), 0);
  EXPECT_EQ(none.getCurrentLanguageText("A"), "");
}

TEST_F(LanguageControlTest, LookupsOfAbsentKeysAreEmptyAndTheFirstOfTwiceHeldKeysWins) {
  LanguageControl& lc = Start();
  EXPECT_EQ(lc.getCurrentLanguageText("NOPE"), "");
  // ITEM_6 appears in the table only on a <note>, which is not read as a text.
  EXPECT_EQ(lc.getCurrentLanguageText("ITEM_", 6), "");  // no fallback to another language
  EXPECT_EQ(lc.getCurrentLanguageText("TWICE"), "first");
  EXPECT_EQ(lc.getCurrentLanguageText("NOTI_T", 0), "Fish & Chips");
  lc.GetCurrentLanguageWithIndex(1);
  // English has NOTI_T0 but Korean does not, so the same key turns empty after the switch.
  EXPECT_EQ(lc.getCurrentLanguageText("NOTI_T0"), "");
}

TEST_F(LanguageControlTest, RequirementWording) {
  LanguageControl& lc = Start();
  EXPECT_EQ(lc.GetCurrentLanguageItemRequireText(5), "Require Lucky Hat");
  lc.GetCurrentLanguageWithIndex(1);
  // The word order differs by language: English puts its word before the item name, Korean after
  // it.
  EXPECT_EQ(lc.GetCurrentLanguageItemRequireText(5), "행운 모자 필요");
}

TEST_F(LanguageControlTest, KoreanFontGrowsALabelOnceAndLatinShrinksItBack) {
  prefs_->SetInt("LANG", 1);
  LanguageControl& lc = Start();
  Text label;
  label.SetFont("DejaVuSans-Bold");
  label.SetFontSize(30);
  // The first call changes the font and grows the size from 30 to 34. The second finds the Korean
  // font already set and must leave 34 alone; without that guard the label would reach 38.
  lc.SetLanguageToTextComp(label, 4);
  lc.SetLanguageToTextComp(label, 4);  // a recycled row is filled again
  EXPECT_EQ(label.Font(), "NanumGothicBold");
  EXPECT_EQ(label.FontSize(), 34);
  EXPECT_EQ(label.BestFitMaxSize(), 34);

  lc.GetCurrentLanguageWithIndex(0);
  // Going back takes the 4 off again, 34 - 4 = 30, while the best-fit limit is worked out from the
  // size before shrinking, 34 + 4 = 38. The font becomes the plain Latin one, not the bold one the
  // label began with.
  lc.SetLanguageToTextComp_1(label, 4);
  EXPECT_EQ(label.Font(), "DejaVuSans");
  EXPECT_EQ(label.FontSize(), 30);
  EXPECT_EQ(label.BestFitMaxSize(), 38);  // the old size plus the unit
  lc.SetLanguageToTextComp(label, 4);     // a Latin label in a Latin language: untouched
  EXPECT_EQ(label.Font(), "DejaVuSans");
  EXPECT_EQ(label.FontSize(), 30);
}

TEST_F(LanguageControlTest, AllLanguagesLoadInTableOrder) {
  LanguageControl& lc = Start();
  lc.GetAllLanguage();
  ASSERT_EQ(lc.AllLanguages().size(), 2u);
  EXPECT_EQ(lc.AllLanguages()[1].at("ITEM_5"), "행운 모자");
  // These maps hold one text per key, and they follow the same rule as a lookup: the first entry
  // wins.
  EXPECT_EQ(lc.AllLanguages()[0].at("TWICE"), "first");
}
