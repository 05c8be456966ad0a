#pragma once

#include <string>

class Room;

// The references between a room's objects that the room builder always sets. They are checked
// once, when the room has been built, so that the controllers can rely on them instead of
// guarding every call. References that some rooms leave empty on purpose are left out: their
// users still check them.
class RequiredReferences {
public:
  // The first reference the room lacks, as one line ("room 0: GameManager._Lottery is not
  // set"); empty when nothing is missing.
  static std::string FirstMissing(const Room& room);
  // Throws that line: a room without one of them cannot run.
  static void Check(const Room& room);
};
