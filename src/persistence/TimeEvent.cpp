#include "persistence/TimeEvent.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "events/Roulette.h"
#include "persistence/TimeManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/time/TimeSpanText.h"

void TimeEvent::Start() {
  // The value is authored with the room and its test reads it; a span that does not read counts
  // as none rather than stopping the room.
  if (const std::optional<double> span = TimeSpanText::Parse(EventStartTime)) {
    EventStartTimeSpan = *span;
  } else {
    Log::Warning("TimeEvent: EventStartTime \"" + EventStartTime + "\" is not a time span (hh:mm:ss)");
    EventStartTimeSpan = 0.0;
  }
  TimeManager* manager = TimeManager::Instance(GetGameObject().GetRoom());
  if (manager && manager->CheckNetwork()) {
    StartRoutine("CheckTime", CheckTime());
    return;
  }
  Log::Debug("Disconnected");
}

Routine TimeEvent::CheckTime() {
  co_await Seconds(0.5);
  if (TimeManager* manager = TimeManager::Instance(GetGameObject().GetRoom())) co_await manager->GetTime();
  // The wheel shows what the date allows at once, rather than at its next minute's check.
  if (Roulette* wheel = Roulette::Instance(GetGameObject().GetRoom())) wheel->CheckRouletteTicket();
  co_await Seconds(2.0);
  TimeManager* manager = TimeManager::Instance(GetGameObject().GetRoom());
  if (manager && manager->localDate != TimeManager::kUnusable && manager->localDate != manager->GetSavedDate())
    manager->PopNotice();
}

std::string TimeEvent::GetRemainingTime(double x) {
  const long long ms = static_cast<long long>(std::floor(x));
  const long long seconds = ms / 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
  return buf;
}
