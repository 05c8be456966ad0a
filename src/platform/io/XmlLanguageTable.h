#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One language of the language table: the device-language name that selects it and its texts
// in document order.
struct XmlLanguage {
  std::string id;
  std::vector<std::pair<std::string, std::string>> texts;
  int line = 0;  // where its "lang" element starts in the document, from 1 (0: unknown)
};

// Reads the XML language table: every element named "lang", at any depth and in document order,
// is one language; its direct "object" children hold the texts (attribute "name" is the key, the
// element's whole text content, entities decoded, is the text).
class XmlLanguageTable {
public:
  // The deepest nesting of elements a table may have; the top element is level 1. Ours has 3.
  static constexpr int kMaxDepth = 64;

  // Fills `out` with the languages found. A document that does not parse still yields the
  // languages read before the fault; `error` then says what is wrong and on which line
  // ("line 12: ..."), and the result is false. Elements nested deeper than kMaxDepth are such a
  // fault, on the line where the first of them starts.
  static bool Parse(std::string_view xml, std::vector<XmlLanguage>& out, std::string& error);
  // The line, from 1, that byte `offset` of `text` is on (past the end: the last line).
  static int LineAt(std::string_view text, size_t offset);
};
