/*
 * Parses the XML table anew on each load, copies one language's texts into obj and answers lookups
 * by key from that copy. Awake picks the index from the preference store or from the device
 * language, and both ways end in Load, which sets index_Language, languageCount_ and obj together.
 * The lookups and the font switch read only that state, so before Load has run they find no text
 * and take the Latin branch.
 */
#include "presentation/LanguageControl.h"

#include <charconv>

#include "core/PrefKeys.h"
#include "platform/io/XmlLanguageTable.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/services/Shell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace {

// Reads the table; a fault is told once per reading and what was read before it is used. The
// game's own table was checked before any room was built, so only a table a test or tool hands
// over gets here broken.
std::vector<XmlLanguage> ReadTable(std::string_view xml) {
  std::vector<XmlLanguage> languages;
  std::string error;
  if (!XmlLanguageTable::Parse(xml, languages, error))
    Log::Printf(LogLevel::Warning, "language table does not read (%s); using the %zu language(s) read before that",
                error.c_str(), languages.size());
  return languages;
}

}  // namespace

LanguageControl* LanguageControl::Instance(Room& room) { return room.Instance<LanguageControl>(); }

void LanguageControl::Awake() {
  const PreferenceStore* store = Context().Prefs();
  // A missing store reads the same as a missing entry: both give -1 and lead to the device
  // language.
  const int stored = store ? store->GetInt(PrefKeys::Lang, -1) : -1;
  if (stored < 0) {
    GetCurrentLanguage();
  } else {
    index_Language = stored;
    GetCurrentLanguageWithIndex(stored);
  }
}

void LanguageControl::GetCurrentLanguage() {
  const std::vector<XmlLanguage> languages = ReadTable(GameAsset);
  // Index 0 stands when no id equals the device language. Nothing is stored in that case, so the
  // next start tries the match again.
  index_Language = 0;
  const Shell* shell = Context().GetShell();
  const std::string device = shell ? shell->DeviceLanguage() : std::string();
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].id != device) continue;
    index_Language = static_cast<int>(i);
    if (PreferenceStore* store = Context().Prefs()) {
      store->SetInt(PrefKeys::Lang, index_Language);
      store->Flush();
    }
    break;
  }
  Load(languages, index_Language);  // from the table already read
}

void LanguageControl::GetCurrentLanguageWithIndex(int _index) { Load(ReadTable(GameAsset), _index); }

void LanguageControl::Load(const std::vector<XmlLanguage>& languages, int _index) {
  languageCount_ = static_cast<int>(languages.size());
  if (_index < 0 || _index >= languageCount_) {
    // Only a table that lost languages since the index was stored gets here (an unreadable
    // table has told of itself already); the stored choice is kept in case the language comes back.
    if (languageCount_ > 0)
      Log::Printf(LogLevel::Warning, "language %d is not in the language table (%d languages); using language 0",
                  _index, languageCount_);
    // With an empty table this leaves index 0 and, below, an empty obj, so each lookup gives an
    // empty text.
    _index = 0;
  }
  index_Language = _index;
  // Emptied before the early return, so no text of the former language survives. Views handed out
  // earlier by CurrentTextView end here.
  obj = {};
  if (languageCount_ == 0) return;
  // A key held twice keeps its first text.
  for (const auto& [key, text] : languages[static_cast<size_t>(_index)].texts) obj.emplace(key, text);
}

std::string LanguageControl::getCurrentLanguageText(std::string_view _key) const {
  const auto it = obj.find(_key);
  return it == obj.end() ? std::string() : it->second;
}

std::string LanguageControl::getCurrentLanguageText(std::string_view prefix, int number) const {
  char key[96];
  // An int takes at most 11 characters (-2147483648), so a prefix of up to 84 leaves enough of the
  // 96 bytes and to_chars cannot run out of room. A longer prefix builds its key as a string
  // instead.
  if (prefix.size() > sizeof key - 12) return getCurrentLanguageText(std::string(prefix) + std::to_string(number));
  prefix.copy(key, prefix.size());
  const auto end = std::to_chars(key + prefix.size(), key + sizeof key, number).ptr;
  return getCurrentLanguageText(std::string_view(key, static_cast<size_t>(end - key)));
}

std::string_view LanguageControl::CurrentTextView(std::string_view _key) const {
  const auto it = obj.find(_key);
  return it == obj.end() ? std::string_view() : std::string_view(it->second);
}

std::string_view LanguageControl::CurrentTextView(std::string_view prefix, int number) const {
  char key[96];
  // The temporary key may die on return: the view given back points into obj's text, not into the
  // key.
  if (prefix.size() > sizeof key - 12) return CurrentTextView(std::string(prefix) + std::to_string(number));
  prefix.copy(key, prefix.size());
  const auto end = std::to_chars(key + prefix.size(), key + sizeof key, number).ptr;
  return CurrentTextView(std::string_view(key, static_cast<size_t>(end - key)));
}

void LanguageControl::ApplyFont(Text& label, int sizeUnit, const std::string& latinFont) const {
  const int size = label.FontSize();
  if (index_Language == kKorean) {
    // The font itself marks a label that was already enlarged; without this return each further
    // call would add sizeUnit again.
    if (label.Font() == _Font_Korea) return;
    label.SetFont(_Font_Korea);
    label.SetBestFitMaxSize(size + sizeUnit);
    // With size 30 and sizeUnit 3 the label goes to 33, and the Latin branch later brings 33 back
    // to 30, so a label needs the same unit in both directions.
    label.SetFontSize(size + sizeUnit);
  } else {
    // A label outside the Korean font is left as it is, even when its font differs from latinFont.
    if (label.Font() != _Font_Korea) return;
    label.SetFont(latinFont);
    label.SetBestFitMaxSize(size + sizeUnit);
    label.SetFontSize(size - sizeUnit);
  }
}

void LanguageControl::SetLanguageToTextComp(Text& _textComp, int sizeUnit) const {
  ApplyFont(_textComp, sizeUnit, _Font_ENG);
}

void LanguageControl::SetLanguageToTextComp_1(Text& _textComp, int sizeUnit) const {
  ApplyFont(_textComp, sizeUnit, _Font_ENG_1);
}

std::string LanguageControl::GetCurrentLanguageItemRequireText(int _itemIndex) const {
  const std::string name = getCurrentLanguageText("ITEM_", _itemIndex);
  if (index_Language == kKorean) return name + " \xED\x95\x84\xEC\x9A\x94";  // " 필요"
  // An item without a text leaves just the leading word, as the lookup gives an empty string and
  // reports nothing.
  return "Require " + name;
}

void LanguageControl::WriteItemRequireText(int _itemIndex, std::string& out) const {
  const std::string_view name = CurrentTextView("ITEM_", _itemIndex);
  if (index_Language == kKorean) {
    out.assign(name);
    out += " \xED\x95\x84\xEC\x9A\x94";  // " 필요"
    return;
  }
  out.assign("Require ");
  out += name;
}

void LanguageControl::GetAllLanguage() {
  const std::vector<XmlLanguage> languages = ReadTable(GameAsset);
  allLangList.clear();
  for (const XmlLanguage& lang : languages) {
    auto& dict = allLangList.emplace_back();
    // As in Load, emplace keeps the first text of a key held twice.
    for (const auto& [key, text] : lang.texts) dict.emplace(key, text);
  }
}
