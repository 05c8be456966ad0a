#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/XmlLanguageTable.h"

class GameRecords;
class RoomTuning;

// The shipped language table is data like the records: the game does not start on a table that
// is missing, empty, broken, holds no language, or leaves a label the game shows without text.
// Every fault is one std::runtime_error line naming the file and, where there is one, the line:
// "data/lang/language.xml: line 313: language "Korean" has no text for "TAB_4"".
class LanguageTableCheck {
public:
  // Every key the game looks up in a language, for the records and room tuning it runs with.
  static std::vector<std::string> RequiredKeys(const GameRecords& records, const std::vector<RoomTuning>& rooms);
  // The whole text of the table at `file`, shown in messages as `label`.
  static std::string ReadFile(const std::filesystem::path& file, const std::string& label);
  // The languages of `xml`, once it reads cleanly, holds at least one language, each with an id
  // of its own and a text for every one of `keys`.
  static std::vector<XmlLanguage> Check(std::string_view xml, const std::string& label,
                                        const std::vector<std::string>& keys);
};
