#include "persistence/Clock.h"

#include <climits>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/RoomTuning.h"
#include "core/SaveManager.h"
#include "platform/runtime/AppContext.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DeviceClock.h"

namespace {
constexpr const char* kSection = "Clock";
}  // namespace

void Clock::ApplyTuning(const RoomTuning& tuning) {
  const double limit = tuning.Double(kSection, "_Double_OffLineTime_MAX");
  // The reminder is scheduled in whole seconds of a 32-bit count.
  if (!(limit > 0.0) || limit > static_cast<double>(INT_MAX) || std::floor(limit) != limit)
    tuning.Fail(kSection, "_Double_OffLineTime_MAX",
                "must be a whole number of seconds from 1 to " + std::to_string(INT_MAX) + ", not " +
                    NumberText::Format(limit));
  _Double_OffLineTime_MAX = limit;
}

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
