#pragma once

#include <stdexcept>
#include <string>

// Raised when the preference store cannot be opened. what() is a single line that names the
// file, so it can go straight into a log or an error dialog.
class StoreError : public std::runtime_error {
public:
  // Why the store was refused; a caller that can offer a way out (a backup) tells them apart.
  enum class Reason {
    CannotOpen,   // the file or its folder could not be used (not found, busy, not writable)
    Damaged,      // the file is not a readable database, or fails its integrity check
    Foreign,      // a database, but not this game's store
    Newer,        // this game's store, in a format a later version of the game wrote
  };

  explicit StoreError(const std::string& message, Reason reason = Reason::CannotOpen)
      : std::runtime_error(message), reason_(reason) {}

  Reason GetReason() const { return reason_; }

private:
  Reason reason_;
};
