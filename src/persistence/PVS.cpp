/*
 * Works out the snapshot file's path and the install's time stamp at creation, and switches the
 * loading panel that the cloud steps put up and take down.
 */
#include "persistence/PVS.h"

#include "platform/io/DataDirectory.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/time/LocalTime.h"

PVS* PVS::Instance(Room& room) { return room.Instance<PVS>(); }

void PVS::Awake() { SetUp(); }

void PVS::SetUp() {
  jsonFileName = "savedata.json";
  if (DataDirectory* files = Context().Files()) jsonPath = files->PathOf(jsonFileName).string();
  if (jsonPath.empty()) jsonPath = jsonFileName;
  Log::Debug("snapshot file: " + jsonPath);
  // Without a clock the stamp keeps the value it had, 0 at first. One full day past the start date
  // gives 864,000,000,000 ticks.
  if (const DeviceClock* clock = Context().Clock())
    TS_SyncTime = LocalTime::Ticks(*clock) - LocalTime::TicksOfDay(2017, 8, 7);
}

std::string PVS::SyncTimeText() const { return LocalTime::SpanText(TS_SyncTime); }

void PVS::ShowLoading(bool shown) {
  if (Panel_Loading) Panel_Loading->SetActive(shown);
}
