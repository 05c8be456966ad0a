#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"

class GameObject;

// Where the save snapshot lives and when this install's first snapshot was taken, and the
// loading panel shown while a cloud step the player waits for runs.
class PVS : public Component {
public:
  // The room's PVS, or null when the room has none.
  static PVS* Instance(Room& room);

  std::string jsonPath;                       // full path of the snapshot file
  std::string jsonFileName = "savedata.json";  // also the name of the cloud saved game
  // 100-nanosecond ticks from 7 August 2017 00:00 local time to this object's creation.
  int64_t TS_SyncTime = 0;
  GameObject* Panel_Loading = nullptr;  // authored; may be absent in small test rooms

  void Awake() override;
  // Fills the path and the time stamp (creation does; the snapshot controller may ask first).
  void SetUp();
  // TS_SyncTime as time-span text: the default of the snapshot's "SYNCTIME".
  std::string SyncTimeText() const;
  void ShowLoading(bool shown);
};
