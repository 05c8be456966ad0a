#include "persistence/TimeEvent.h"

#include <cmath>
#include <cstdio>

#include "events/Roulette.h"
#include "persistence/TimeManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"

namespace {
// "h:m:s" as seconds; 0 for a text of another shape (the authored value is checked by its tests).
double SpanSeconds(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return 0.0;
  return h * 3600.0 + m * 60.0 + s;
}
}  // namespace

void TimeEvent::Start() {
  EventStartTimeSpan = SpanSeconds(EventStartTime);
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
