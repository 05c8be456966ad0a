#include "persistence/Clock.h"

#include <climits>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "platform/runtime/AppContext.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DeviceClock.h"

void Clock::ApplyTuning(const ClockTuning& tuning) { _Double_OffLineTime_MAX = tuning._Double_OffLineTime_MAX; }

double Clock::TotalSecondOf(AppContext& ctx) {
  DeviceClock* c = ctx.Clock();
  return c ? c->UnixSeconds() - kEpochUnixSeconds : 0.0;
}

double Clock::GetTotalSecond() const { return TotalSecondOf(Context()); }

void Clock::ResetAdTime() {
  if (PreferenceStore* p = Context().Prefs()) p->SetString(PrefKeys::AdTime, "0");
  SaveManager::SaveImd(Context());
}

void Clock::SaveLastTime() {
  if (PreferenceStore* p = Context().Prefs()) p->SetString(PrefKeys::LastSeenTime, NumberText::Format(GetTotalSecond()));
  SaveManager::SaveImd(Context());
}

int Clock::GetOffLineTimeMaxSeconds() const {
  // The tuning only lets whole seconds in; a value set some other way is cut down to what a
  // notification delay can hold rather than wrapping around.
  if (!(_Double_OffLineTime_MAX > 0.0)) return 0;
  if (_Double_OffLineTime_MAX >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(_Double_OffLineTime_MAX);
}
