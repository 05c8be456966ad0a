#include "platform/runtime/LogValue.h"

std::string LogValue::Quote(std::string_view value) {
  if (value.size() <= kMaxQuoted) return "\"" + std::string(value) + "\"";
  size_t cut = kMaxQuoted;
  // Back up over continuation bytes (10xxxxxx) so the quote ends on a whole character.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(value.substr(0, cut)) + "...\" (" + std::to_string(value.size()) + " bytes)";
}
