#include "platform/io/XmlLanguageTable.h"

#include <algorithm>
#include <cstring>

#include <pugixml.hpp>

namespace {

// Every piece of text below `node`, in document order.
void AppendTextContent(const pugi::xml_node& node, std::string& text) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      text += child.value();
    else if (child.type() == pugi::node_element)
      AppendTextContent(child, text);
  }
}

// Collects the "lang" elements below `node` in document order.
void CollectLanguages(const pugi::xml_node& node, std::string_view xml, std::vector<XmlLanguage>& out) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (std::strcmp(child.name(), "lang") == 0) {
      XmlLanguage lang;
      lang.id = child.attribute("id").value();
      const ptrdiff_t at = child.offset_debug();
      lang.line = at < 0 ? 0 : XmlLanguageTable::LineAt(xml, static_cast<size_t>(at));
      for (pugi::xml_node obj = child.child("object"); obj; obj = obj.next_sibling("object")) {
        std::string text;
        AppendTextContent(obj, text);
        lang.texts.emplace_back(obj.attribute("name").value(), std::move(text));
      }
      out.push_back(std::move(lang));
    }
    CollectLanguages(child, xml, out);
  }
}

}  // namespace

bool XmlLanguageTable::Parse(std::string_view xml, std::vector<XmlLanguage>& out, std::string& error) {
  out.clear();
  pugi::xml_document doc;
  // Whitespace-only text is kept: a text may be a single space.
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
  CollectLanguages(doc, xml, out);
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
