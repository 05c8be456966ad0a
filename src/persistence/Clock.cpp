#include "persistence/Clock.h"

#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "platform/runtime/AppContext.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DeviceClock.h"

double Clock::TotalSecondOf(AppContext& ctx) {
  DeviceClock* c = ctx.Clock();
  return c ? c->UnixSeconds() - kEpochUnixSeconds : 0.0;
}

double Clock::GetTotalSecond() const { return TotalSecondOf(Context()); }

void Clock::ResetAdTime() {
  if (PreferenceStore* p = Context().Prefs()) p->SetString(PrefKeys::AdTime, "0");
  SaveManager::SaveImd(Context());
}
