#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "persistence/KVS.h"
#include "platform/runtime/Component.h"

class GameManager;

// Builds, writes and applies the save snapshot: the file "savedata.json" that mirrors a fixed
// list of preference keys and is the payload of the cloud save.
//
// On creation it makes sure every snapshot key is in the store: unless the file exists and the
// store holds "SYNCTIME", a snapshot is built from the store (defaults where a key is missing),
// written and applied back.
class JsonManager : public Component {
public:
  // The room's JsonManager, or null when the room has none.
  static JsonManager* jsonManager(Room& room);

  GameManager* GM = nullptr;  // authored: its record arrays give the indexed keys

  void Awake() override;

  // Rebuilds the reference list: every key the snapshot carries, its type letter and default.
  void Init_KVRefData();
  // A snapshot of the store's values (a missing key gives "" or "0"), written to the file.
  // False, with a log line, when the file could not be written.
  bool PP2Json();
  // The same, a key missing from the store taking its reference default.
  bool PP2JsonWithInitData();
  // Reads the file and applies every entry to the store in file order, then flushes. An entry
  // whose value does not read as its type is skipped with a log line. A file that is not a
  // snapshot changes nothing: it is moved aside (kept, never deleted) with a log line. False
  // when nothing was applied.
  bool Json2PP();
  // Applies the snapshot that PP2Json or PP2JsonWithInitData has just written, as Json2PP
  // reading it back would. When its text is sure to read back as exactly the entries in hand
  // (plain printable text, within a snapshot's size), those are applied without reading and
  // parsing the file again; otherwise the file is read back.
  bool ApplyWritten();
  void PrintAllPP();
  void PrintAllKVList();

  // The name of the snapshot file in the data directory.
  std::string FileName();
  // Where a damaged snapshot was moved, for the log and the tests: "savedata.json.damaged-1".
  static std::string DamagedName(std::string_view fileName, int n);

private:
  bool Write(std::vector<KVS>& list);
  // Applies `entries` to the store and flushes.
  void Apply(const std::vector<KVS>& entries);
  void KeepAside(const std::string& name);

  // The last Write put the entries of the list in the file in a form that reads back as them.
  bool writtenExactly_ = false;
};
