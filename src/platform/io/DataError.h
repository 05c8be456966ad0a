#pragma once

#include <stdexcept>
#include <string>

// Broken authored data: the message is one line that names the file, the record and the field
// and says what was expected, e.g.
//   data/records/items.json: record 12 ("Piano"): _Int_Price: expected a whole number from 0 up, not -3
// Start-up catches it and stops; nothing throws it across a frame.
class DataError : public std::runtime_error {
public:
  explicit DataError(const std::string& line) : std::runtime_error(OneLine(line)) {}

private:
  // A key or a text quoted from a broken file may hold a line break or another control
  // character; it is shown as the JSON library shows one, "<U+000A>", so the message stays one
  // line.
  static std::string OneLine(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x20 && u != 0x7f) {
        out.push_back(c);
        continue;
      }
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "<U+00";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 0xF]);
      out.push_back('>');
    }
    return out;
  }
};
