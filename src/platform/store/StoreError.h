#pragma once

#include <stdexcept>
#include <string>

// Raised when the preference store cannot be opened. what() is a single line that names the
// file, so it can go straight into a log or an error dialog.
class StoreError : public std::runtime_error {
public:
  explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};
