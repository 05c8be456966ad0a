#include "platform/io/XmlLanguageTable.h"

#include <algorithm>
#include <cstring>

#include <pugixml.hpp>

namespace {

// An element open above the node being read.
struct OpenElement {
  int lang = -1;  // the language it starts (an index into the result), or -1
  int langOfText = -1;  // for a text element ("object" right under a "lang"): its language
  int text = -1;        // and the text it fills
};

}  // namespace

bool XmlLanguageTable::Parse(std::string_view xml, std::vector<XmlLanguage>& out, std::string& error) {
  out.clear();
  pugi::xml_document doc;
  // Whitespace-only text is kept: a text may be a single space.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);

  // The tree is walked in document order with a list of the open elements instead of by
  // recursion, which a table nested thousands deep would run out of stack with. A text is the
  // whole text content of its element, so each piece of text goes to every text element open
  // around it. Nesting beyond kMaxDepth stops the reading there, as a fault in the XML does.
  std::vector<OpenElement> open;
  pugi::xml_node tooDeep;
  pugi::xml_node node = doc.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      if (open.size() == static_cast<size_t>(kMaxDepth)) {
        tooDeep = node;
        break;
      }
      OpenElement e;
      if (std::strcmp(node.name(), "lang") == 0) {
        XmlLanguage lang;
        lang.id = node.attribute("id").value();
        const ptrdiff_t at = node.offset_debug();
        lang.line = at < 0 ? 0 : LineAt(xml, static_cast<size_t>(at));
        out.push_back(std::move(lang));
        e.lang = static_cast<int>(out.size()) - 1;
      } else if (!open.empty() && open.back().lang >= 0 && std::strcmp(node.name(), "object") == 0) {
        XmlLanguage& lang = out[static_cast<size_t>(open.back().lang)];
        lang.texts.emplace_back(node.attribute("name").value(), std::string());
        e.langOfText = open.back().lang;
        e.text = static_cast<int>(lang.texts.size()) - 1;
      }
      open.push_back(e);
      if (pugi::xml_node first = node.first_child()) {
        node = first;
        continue;
      }
      open.pop_back();
    } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      for (const OpenElement& e : open)
        if (e.text >= 0) out[static_cast<size_t>(e.langOfText)].texts[static_cast<size_t>(e.text)].second += node.value();
    }
    // On to the next node in document order, closing the elements left on the way up.
    while (!node.next_sibling()) {
      node = node.parent();
      if (!node || node.type() == pugi::node_document) break;
      open.pop_back();
    }
    node = node && node.type() != pugi::node_document ? node.next_sibling() : pugi::xml_node();
  }

  if (tooDeep) {
    const ptrdiff_t at = tooDeep.offset_debug();
    error = "line " + std::to_string(LineAt(xml, static_cast<size_t>(std::max<ptrdiff_t>(at, 0)))) +
            ": elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return false;
  }
  if (result) return true;
  error = "line " + std::to_string(LineAt(xml, static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0)))) + ": " +
          result.description();
  return false;
}

int XmlLanguageTable::LineAt(std::string_view text, size_t offset) {
  // A fault found at the end of the text (a document cut short) is on its last line, not on the
  // empty one after the final line break.
  if (offset >= text.size()) offset = text.empty() ? 0 : text.size() - 1;
  const std::string_view before = text.substr(0, offset);
  return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}
