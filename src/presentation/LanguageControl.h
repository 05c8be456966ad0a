#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Component.h"

class Text;
struct XmlLanguage;

// Lets the dictionaries be searched with a string_view, so a lookup allocates nothing.
struct LanguageKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using LanguageDictionary = std::unordered_map<std::string, std::string, LanguageKeyHash, std::equal_to<>>;

// The room's wording: loads one language of the XML language table when it is created (before
// any other object fills a label) and answers lookups by key. It also moves labels between the
// Korean font and the Latin fonts, adjusting their size.
class LanguageControl : public Component {
public:
  static constexpr int kKorean = 1;

  // --- authored ---
  std::string_view GameAsset;                 // the language table's XML text (kept for the run)
  std::string _Font_ENG = "DejaVuSans-Bold";  // Latin font of every language but Korean
  std::string _Font_ENG_1 = "DejaVuSans";     // second Latin font (SetLanguageToTextComp_1)
  std::string _Font_Korea = "NanumGothicBold";

  // The current room's language control (null in a room without one).
  static LanguageControl* Instance(Room& room);

  // Reads the stored language, or picks one from the device language on a first start.
  void Awake() override;

  // Chooses the language from the device language and loads it; a match is stored under "LANG".
  void GetCurrentLanguage();
  // Loads language `_index` and makes it current.
  void GetCurrentLanguageWithIndex(int _index);
  // The text of `_key` in the current language; "" when the language lacks it.
  std::string getCurrentLanguageText(std::string_view _key) const;
  // The same for a key built from a prefix and a number ("ITEM_" and 5 give "ITEM_5").
  std::string getCurrentLanguageText(std::string_view prefix, int number) const;
  // The same two as views into the loaded language, for labels refilled on every money credit:
  // they hold until another language loads.
  std::string_view CurrentTextView(std::string_view _key) const;
  std::string_view CurrentTextView(std::string_view prefix, int number) const;
  int GetLanguageIndex() const { return index_Language; }
  // Gives `_textComp` the font and size of the current language; a second call on the same
  // label changes nothing.
  void SetLanguageToTextComp(Text& _textComp, int sizeUnit) const;
  // The same with the second Latin font.
  void SetLanguageToTextComp_1(Text& _textComp, int sizeUnit) const;
  // The wording that says item `_itemIndex` is required.
  std::string GetCurrentLanguageItemRequireText(int _itemIndex) const;
  // The same wording written into `out`, whose room is kept from one call to the next.
  void WriteItemRequireText(int _itemIndex, std::string& out) const;
  // Loads every language's dictionary into allLangList, in table order.
  void GetAllLanguage();

  // Number of languages of the table (0 when it does not read).
  int LanguageCount() const { return languageCount_; }
  const std::vector<LanguageDictionary>& AllLanguages() const { return allLangList; }

private:
  // Makes language `_index` of `languages` the current one.
  void Load(const std::vector<XmlLanguage>& languages, int _index);
  void ApplyFont(Text& label, int sizeUnit, const std::string& latinFont) const;

  int index_Language = 0;
  std::vector<LanguageDictionary> allLangList;
  LanguageDictionary obj;
  int languageCount_ = 0;
};
