#pragma once

#include <stdexcept>
#include <string>

// Broken authored data: the message is one line that names the file, the record and the field
// and says what was expected, e.g.
//   data/records/items.json: record 12 ("Piano"): _Int_Price: expected a whole number from 0 up, not -3
// Start-up catches it and stops; nothing throws it across a frame.
class DataError : public std::runtime_error {
public:
  explicit DataError(const std::string& line) : std::runtime_error(line) {}
};
