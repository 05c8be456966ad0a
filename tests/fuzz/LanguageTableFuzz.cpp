// The language table: any text through the XML reader, then through the start-up check that
// stops the game on a broken table.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/io/XmlLanguageTable.h"
#include "presentation/LanguageTableCheck.h"

namespace {

const std::string kLabel = "data/lang/language.xml";
const std::vector<std::string> kKeys = {"", "TITLE", "ITEM_0"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const int lines = 1 + static_cast<int>(std::count(xml.begin(), xml.end(), '\n'));

  std::vector<XmlLanguage> languages;
  std::string error;
  const bool read = XmlLanguageTable::Parse(xml, languages, error);
  // A fault says on which line, in one line; a clean read says nothing.
  FUZZ_CHECK(read == error.empty());
  if (!read) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0);
    FUZZ_CHECK(error.find_first_of("\n\r") == std::string::npos);
    FUZZ_CHECK(std::stoi(error.substr(5)) >= 1 && std::stoi(error.substr(5)) <= lines);
  }
  for (const XmlLanguage& lang : languages) FUZZ_CHECK(lang.line >= 0 && lang.line <= lines);

  try {
    const std::vector<XmlLanguage> checked = LanguageTableCheck::Check(xml, kLabel, kKeys);
    // What the check lets through read cleanly, holds a language, and has every key.
    FUZZ_CHECK(read && !checked.empty());
    for (const XmlLanguage& lang : checked)
      for (const std::string& key : kKeys)
        FUZZ_CHECK(std::any_of(lang.texts.begin(), lang.texts.end(),
                               [&](const auto& t) { return t.first == key && !t.second.empty(); }));
  } catch (const std::runtime_error& e) {
    FUZZ_CHECK(IsOneLineAbout(e.what(), kLabel));
  }
  return 0;
}
