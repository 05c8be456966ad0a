/*
 * Works out which keys the game needs from its records and room tuning, reads the table's text,
 * and checks each language against such a list of keys. The functions share no state: Check takes
 * the text and the keys as arguments and returns the parsed languages, so a caller need not parse
 * again. A fault leaves through Fail as an exception, so the first one found ends the work.
 */
#include "presentation/LanguageTableCheck.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "core/GameRecords.h"
#include "core/RoomTuning.h"

namespace {

// Numbers run from 0 to count - 1: "TAB_" with 5 gives TAB_0 to TAB_4.
void AddNumbered(std::vector<std::string>& keys, const std::string& prefix, size_t count) {
  for (size_t i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
}

// How many entries of a numbered family the rooms may ask for: the largest count a room sets,
// and never fewer than the game was written for.
size_t Tuned(const std::vector<RoomTuning>& rooms, std::string_view section, std::string_view field, int written) {
  // A section and field pair not named below gives back the written count unchanged. With 4
  // written and rooms that set 3 and 6, the result is 6.
  int most = written;
  for (const RoomTuning& r : rooms) {
    if (section == "TaskControl" && field == "_Int_MaxTaskNum") most = std::max(most, r.taskControl._Int_MaxTaskNum);
    if (section == "TutorialView" && field == "_Int_MaxIndex") most = std::max(most, r.tutorialView._Int_MaxIndex);
    if (section == "Comment_Player" && field == "_Int_MaxNumOfPublicComment")
      most = std::max(most, r.comment._Int_MaxNumOfPublicComment);
  }
  return static_cast<size_t>(most);
}

// The class lines a room shows for one class tier.
size_t TunedClassLines(const std::vector<RoomTuning>& rooms, size_t tier, int written) {
  // A room whose list is too short for this tier is passed over, so the written count still holds.
  size_t most = static_cast<size_t>(written);
  for (const RoomTuning& r : rooms)
    if (tier < r.comment._Arr_MaxNumOfComment.size())
      most = std::max(most, static_cast<size_t>(r.comment._Arr_MaxNumOfComment[tier]));
  return most;
}

// A line of 0 means the fault has no place in the file, and the line part is then left out of the
// message.
[[noreturn]] void Fail(const std::string& label, int line, const std::string& what) {
  throw std::runtime_error(label + ": " + (line > 0 ? "line " + std::to_string(line) + ": " : std::string()) + what);
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Fixed captions are listed by hand, while the families that grow with the data take their count
// from the records or the tuning. A key left out here goes unnoticed by Check when the table lacks
// it.
std::vector<std::string> LanguageTableCheck::RequiredKeys(const GameRecords& records,
                                                          const std::vector<RoomTuning>& rooms) {
  // The daily gem gift's title is filed under the empty key.
  std::vector<std::string> keys = {"", "NOTICE", "Intro", "M", "OFFLINE_T", "OFFLINE_D", "AD_NO", "AD_YES",
                                   "BUYSPOON", "LNOTI_0", "STATS_INT", "STATS_LUK", "STATS_MOOD", "STATS_POP",
                                   "STATS_WILL"};
  AddNumbered(keys, "TAB_", 5);
  for (const char* caption : {"POPUP_T0", "POPUP_T1", "FREE_AD", "FREE_REVIEW", "SET_NOTI", "SET_BGM", "SET_SFX",
                              "SET_MORE", "SET_RANK", "SET_ACH", "SET_CREDIT", "SET_SAVE", "SET_LOAD", "SET_RESET",
                              "CREDIT_T", "CREDIT_D", "SHOP_T"})
    keys.push_back(caption);
  AddNumbered(keys, "SHOP_", 6);
  // The room list's rows: the three rooms and the one to come, a name and a line each.
  AddNumbered(keys, "SPACE_", 4);
  AddNumbered(keys, "SPACE_D", 4);
  AddNumbered(keys, "NOTI_T", 8);
  AddNumbered(keys, "NOTI_D", 8);
  AddNumbered(keys, "NOTI_YN_T", 4);
  AddNumbered(keys, "NOTI_YN_D", 4);
  AddNumbered(keys, "TASK_", Tuned(rooms, "TaskControl", "_Int_MaxTaskNum", 4));
  // These numbers lie apart from the run above, so they are added singly. Should that run ever
  // reach them, a key would just be listed twice, which Check tolerates.
  for (const char* kind : {"TASK_100", "TASK_101", "TASK_102", "TASK_103", "TASK_200"}) keys.push_back(kind);
  AddNumbered(keys, "TUTO_", Tuned(rooms, "TutorialView", "_Int_MaxIndex", 6));
  AddNumbered(keys, "COMMENT_P_", Tuned(rooms, "Comment_Player", "_Int_MaxNumOfPublicComment", 12));
  // Each tier has a family of its own: tier 0 with three lines asks for COMMENT_0_0 to
  // COMMENT_0_2.
  for (size_t tier = 0; tier < static_cast<size_t>(GameRecords::kSpoonIndexCount); ++tier)
    AddNumbered(keys, "COMMENT_" + std::to_string(tier) + "_", TunedClassLines(rooms, tier, 3));
  AddNumbered(keys, "LOTTERY_", records._Arr_LotteryInfo.size());
  AddNumbered(keys, "ITEM_", records._Arr_ItemInfo.size());
  AddNumbered(keys, "JOB_", records._Arr_PartTimeInfo.size());
  // The four families take their count from the same list, so one more event record calls for four
  // more texts in every language.
  for (const char* family : {"CAT_T", "CAT_D", "RABBIT_T", "RABBIT_D"})
    AddNumbered(keys, family, records._Arr_LuckyCatEventInfo.size());
  return keys;
}

std::string LanguageTableCheck::ReadFile(const std::filesystem::path& file, const std::string& label) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(label, 0, "cannot open " + file.string());
  std::ostringstream text;
  // An empty file sets the fail bit on text, not the bad bit on in, so it comes back as an empty
  // string and is left for Check to report.
  text << in.rdbuf();
  if (in.bad()) Fail(label, 0, "cannot read " + file.string());
  return std::move(text).str();
}

std::vector<XmlLanguage> LanguageTableCheck::Check(std::string_view xml, const std::string& label,
                                                   const std::vector<std::string>& keys) {
  // all_of is also true for no characters at all, so a zero-length file and one of blanks get the
  // same message.
  if (std::all_of(xml.begin(), xml.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }))
    Fail(label, 0, "the file is empty");
  std::vector<XmlLanguage> languages;
  std::string error;
  // The reader's error starts with the line it stopped on.
  if (!XmlLanguageTable::Parse(xml, languages, error)) Fail(label, 0, error + " (the XML does not read)");
  if (languages.empty()) Fail(label, 0, "no <lang> element: the table holds no language");
  std::unordered_map<std::string, int> firstLine;
  for (const XmlLanguage& lang : languages) {
    if (lang.id.empty()) Fail(label, lang.line, "a <lang> element without an id");
    // emplace leaves an existing entry alone, so for a repeated id the entry still holds the line
    // of its first element.
    const auto [at, added] = firstLine.emplace(lang.id, lang.line);
    if (!added)
      Fail(label, lang.line, "language " + Quoted(lang.id) + " is listed twice (first on line " +
                                 std::to_string(at->second) + ")");
    // The first text of a key twice held is the one shown, so that is the one checked.
    std::unordered_map<std::string_view, std::string_view> texts;
    // The map holds views into languages, which must stay unchanged while it is in use.
    for (const auto& [key, text] : lang.texts) texts.emplace(key, text);
    // Just the keys asked for are looked up; further keys in the table are no fault.
    for (const std::string& key : keys) {
      const auto it = texts.find(key);
      // A key with an empty text counts as missing, since its label would show blank.
      if (it == texts.end() || it->second.empty())
        Fail(label, lang.line, "language " + Quoted(lang.id) + " has no text for " + Quoted(key));
    }
  }
  return languages;
}
