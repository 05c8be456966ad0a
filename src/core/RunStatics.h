#pragma once

#include <map>
#include <set>
#include <string>

// The few game values that live for the whole run of the application, across room loads, and
// start afresh with the next launch. One instance sits in the AppContext (ctx.Get<RunStatics>()).
struct RunStatics {
  // Util._LASTSCENE: the room last started in this run; -1 until the first room has started.
  int _LASTSCENE = -1;
  // SaveManager._Int_SaveCount: counted writes since the last flush.
  int _Int_SaveCount = 0;
  // A flush is due once the game settles: the count reached 60, or an immediate flush ran
  // during the operation in progress (SaveManager).
  bool flushRequested = false;
  // SocialControl.achievementDic: achievements already handled in this run.
  std::map<std::string, bool, std::less<>> achievementDic;
  // What the store's hostile values were read as, each line said once a run (StoredNumber).
  std::set<std::string, std::less<>> storedValueReports;
};
