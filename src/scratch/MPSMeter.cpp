#include "scratch/MPSMeter.h"

#include <charconv>
#include <cstring>

#include "core/GameManager.h"
#include "core/Util.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"

namespace {
// Room enough for a few seconds of hard tapping and friends' income before the log first grows.
constexpr size_t kInitialLog = 256;
constexpr char kTaxPrefix[] = "TAX : ";
}  // namespace

void MPSMeter::ApplyTuning(const MPSMeterTuning& tuning) {
  _Float_MaxLifeTime = tuning._Float_MaxLifeTime;
  _Float_RefreshTime = tuning._Float_RefreshTime;
}

void MPSMeter::Awake() { _List_MPSInfo.reserve(kInitialLog); }

void MPSMeter::Init() {
  _List_MPSInfo.clear();
  SetAvgMPSText(0.0);
  // The data reset comes back here; one refresh is enough.
  StopRoutine("Run");
  StartRoutine("Run", Run());
}

void MPSMeter::AddMPSInfo(double money) {
  _List_MPSInfo.push_back(MPSInfo{money, static_cast<float>(GetTime().GameTime())});
}

double MPSMeter::GetAvgMps() {
  const float now = static_cast<float>(GetTime().GameTime());
  double sum = 0.0;
  bool expired = false;
  // Newest first, the order the sum is taken in.
  for (size_t i = _List_MPSInfo.size(); i-- > 0;) {
    const MPSInfo& info = _List_MPSInfo[i];
    const float age = now - info._Float_Time;
    if (age > _Float_MaxLifeTime)
      expired = true;
    else if (age < 1.0f)
      sum = sum + info._Double_Moeny;
    else
      sum = sum + info._Double_Moeny / age;
  }
  if (expired) {
    // The same test as above, so exactly the entries that no longer counted go; erasing keeps
    // the storage.
    std::erase_if(_List_MPSInfo, [&](const MPSInfo& info) { return now - info._Float_Time > _Float_MaxLifeTime; });
  }
  return sum > 0.0 ? sum : 0.0;
}

void MPSMeter::SetAvgMPSText(double AvgMPS) {
  if (_Text_CurrentMPS) _Text_CurrentMPS->SetText(Util::GetMoenyString(AvgMPS));
}

std::string_view MPSMeter::FormatTax(int intStat, char (&buffer)[32]) {
  constexpr size_t prefixLength = sizeof(kTaxPrefix) - 1;
  std::memcpy(buffer, kTaxPrefix, prefixLength);
  // Widened, so that no stat can wrap the subtraction.
  const long long tax = static_cast<long long>(kTaxBase) - intStat;
  char* end = std::to_chars(buffer + prefixLength, buffer + sizeof(buffer) - 1, tax).ptr;
  *end++ = '%';
  return {buffer, static_cast<size_t>(end - buffer)};
}

std::string MPSMeter::TaxText(int intStat) {
  char buffer[32];
  return std::string(FormatTax(intStat, buffer));
}

Routine MPSMeter::Run() {
  char tax[32];
  for (;;) {
    SetAvgMPSText(GetAvgMps());
    if (_Text_TAX) _Text_TAX->SetText(FormatTax(_GameManager->GetInt(), tax));
    co_await Seconds(_Float_RefreshTime);
  }
}
