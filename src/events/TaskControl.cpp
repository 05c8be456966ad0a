#include "events/TaskControl.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "core/TaskTuning.h"
#include "events/TaskView.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/LocalTime.h"
#include "platform/time/ServerTimeText.h"
#include "platform/ui/RectTransform.h"
#include "scratch/CoinAnimation.h"

namespace {
constexpr int kTutorialFirst = 100;
constexpr int kTutorialCount = 4;
constexpr int kSpecialFirst = 200;
// Ticks are 100 ns; the date texts count whole seconds.
constexpr int64_t kNsPerTick = 100;

// The size steps come in powers of two, worked out in single precision as the goals always were.
double PowerOfTwo(int number) { return static_cast<double>(std::pow(2.0f, static_cast<float>(number))); }

bool IsTutorial(int index) { return index >= kTutorialFirst && index < kTutorialFirst + kTutorialCount; }

std::string DateText(int64_t ticks) {
  return ServerTimeText::GeneralForm(DeviceClock::TimePoint(std::chrono::nanoseconds(ticks * kNsPerTick)));
}

// The stored claim date; a text that does not read counts as never claimed.
int64_t ParseDate(std::string_view text) {
  auto at = ServerTimeText::Parse(text);
  if (!at) at = ServerTimeText::Parse(PrefKeys::TaskDateDefault);
  return at ? at->time_since_epoch().count() / kNsPerTick : 0;
}
}  // namespace

// ---------------------------------------------------------------- the task table

int TaskControl::NumberForDraw(std::span<const int> chanceSet, int r) {
  for (size_t i = 0; i < chanceSet.size(); ++i) {
    r -= chanceSet[i];
    if (r <= 0) return static_cast<int>(i);
  }
  return 0;
}

TaskControl::Terms TaskControl::TermsOf(int index, int number, double totalMPS) {
  Terms t;
  const double step = static_cast<double>(number) + 1.0;
  switch (index) {
    case 0:  // tickets finished
      t.goal = 50.0 * step;
      t.rewardGem = 3 * (number + 1);
      break;
    case 1:  // money earned
      t.goal = totalMPS * 50.0 * step;
      t.rewardGem = 3 * (number + 1);
      break;
    case 2:  // lucky cats tapped
      t.goal = step;
      t.rewardCoin = totalMPS * 50.0 * step;
      break;
    case 3:  // part-time pay collected
      t.goal = PowerOfTwo(number);
      t.rewardGem = 3 * (number + 1);
      break;
    case kSpecialFirst:  // friends acquired
      t.goal = PowerOfTwo(number);
      t.rewardGem = 5 * (number + 1);
      break;
    default:
      break;
  }
  return t;
}

void TaskControl::ApplyTuning(const TaskTuning& t) {
  _Int_MaxTaskNum = t._Int_MaxTaskNum;
  _Int_MinTime = t._Int_MinTime;
  _Int_MaxTime = t._Int_MaxTime;
  _Arr_ChanceSet_2 = t._Arr_ChanceSet_2;
  _Arr_ChanceSet_3 = t._Arr_ChanceSet_3;
  _Arr_ChanceSet_7 = t._Arr_ChanceSet_7;
}

// ---------------------------------------------------------------- start and the pause

void TaskControl::Init() {
  StopAllRoutines();
  LoadTaskData();
  if (_Int_Index == -1) {
    StartRoutine("Wait", Wait());
    return;
  }
  if (_GameManager->GetSpoonIndex() > 0 || GetIsFinishTutorial(3))
    InitData();
  else
    InitTutorial();
  Display();
}

Routine TaskControl::Wait() {
  if (_GameManager->GetSpoonIndex() <= 0 && !GetIsFinishTutorial(3)) {
    InitTutorial();
  } else {
    _Int_AppearTime = GetRandom().Range(_Int_MinTime, _Int_MaxTime);
    for (;;) {
      const int64_t now = LocalNow();
      // A claim dated ahead of the clock (the clock was set back since) would hold the next
      // task back for as long as the clock was off; the pause counts from now instead.
      if (now < _Date_LastTime) _Date_LastTime = now;
      const double waited = static_cast<double>(now - _Date_LastTime) / LocalTime::kTicksPerSecond;
      if (waited >= _Int_AppearTime) break;
      co_await Seconds(0.5);
    }
    InitNewTask();
  }
  if (_Int_RewardGem > 0)
    _TaskView->SetReward(_Int_RewardGem, true);
  else
    _TaskView->SetReward(_Double_RewardCoin, false);
  SaveTaskData();
  _TaskView->ShowTaskViewWithIndex(_Int_Index);
  SetCount();
}

void TaskControl::InitNewTask() {
  int index = 0;
  if (_Int_MaxTaskNum >= 2) {
    do index = GetRandom().Range(0, _Int_MaxTaskNum);
    while (index == _Int_Index);
  }
  _Int_Index = index;
  _Int_Number = 0;
  if (index == 0 || index == 1) {
    _Int_Number = GetNumberWithChanceSet(_Arr_ChanceSet_7);
    // The biggest money and scratch tasks wait for a class of 3 or more.
    if (_Int_Number >= 4 && _GameManager->GetSpoonIndex() <= 2) _Int_Number = 3;
  } else if (index == 3) {
    _Int_Number = GetNumberWithChanceSet(_Arr_ChanceSet_3);
  }
  // The claim cleared the count and nothing counts during the pause; a fresh task starts at 0
  // all the same.
  _Double_Count = 0.0;
  InitData();
  SaveTaskData();
}

int TaskControl::GetNumberWithChanceSet(std::span<const int> chanceSet) {
  if (chanceSet.empty()) return 0;
  return NumberForDraw(chanceSet, GetRandom().Range(0, 1000));
}

void TaskControl::InitData() {
  const Terms t = TermsOf(_Int_Index, _Int_Number, _GameManager->GetTotalMPS());
  _Double_GoalCount = t.goal;
  _Double_RewardCoin = t.rewardCoin;
  _Int_RewardGem = t.rewardGem;
}

void TaskControl::InitTutorial() {
  const int previous = _Int_Index;
  _Double_Count = 0.0;
  _Double_RewardCoin = 0.0;
  _Int_RewardGem = 5;
  int n = 0;
  while (n < kTutorialCount && GetIsFinishTutorial(n)) ++n;
  const double stored = StoredNumber::ReadAmount(Context(), PrefKeys::TaskValue, "0");
  switch (n) {
    case 0:  // upgrade the ticket ten times
      _Int_Index = 100;
      _Double_GoalCount = 10.0;
      if (previous == 100) _Double_Count = stored;
      break;
    case 1:  // collect one part-time pay
      _Int_Index = 101;
      _Double_GoalCount = 1.0;
      if (previous == 101) _Double_Count = stored;
      break;
    case 2:  // the first friend; one already made counts
      _Int_Index = 102;
      _Double_GoalCount = 1.0;
      if (_GameManager->LoadFriendLevel(0) > 0) _Double_Count = 1.0;
      break;
    case 3:  // the first piece of furniture; one already bought counts
      _Int_Index = 103;
      _Double_GoalCount = 1.0;
      if (_GameManager->LoadItem(1)) _Double_Count = 1.0;
      break;
    default:  // every tutorial task claimed: the callers never get here
      break;
  }
  SaveTaskData();
}

void TaskControl::InitSpecialTask(int index, int num) {
  // A pause still running would put a random task over this one when it ends.
  StopRoutine("Wait");
  _Int_Index = kSpecialFirst + index;
  _Int_Number = num;
  _Double_Count = 0.0;
  _Double_GoalCount = 0.0;
  _Double_RewardCoin = 0.0;
  _Int_RewardGem = 0;
  if (index == 0) {
    _Double_GoalCount = PowerOfTwo(num);
    _Int_RewardGem = 5 * num + 5;
  }
  SaveTaskData();
  Display();
}

void TaskControl::Display() {
  if (_Int_RewardGem > 0)
    _TaskView->SetReward(_Int_RewardGem, true);
  else
    _TaskView->SetReward(_Double_RewardCoin, false);
  _TaskView->ShowTaskViewWithIndex(_Int_Index);
  SetCount();
}

// ---------------------------------------------------------------- storage

void TaskControl::LoadTaskData() {
  AppContext& ctx = Context();
  _Int_Index = StoredNumber::ReadInt(ctx, PrefKeys::TaskIndex, -1, INT_MIN, INT_MAX).value;
  // Sizes past a thousand would only make goals no one reaches (or infinite ones).
  _Int_Number = StoredNumber::ReadInt(ctx, PrefKeys::TaskNum, 0, 0, 1000).value;
  _Double_Count = StoredNumber::ReadAmount(ctx, PrefKeys::TaskValue, "0");
  _Date_LastTime = ParseDate(ctx.Prefs()->GetString(PrefKeys::TaskDate, PrefKeys::TaskDateDefault));
}

void TaskControl::SaveTaskData() {
  PreferenceStore& p = *Context().Prefs();
  p.SetString(PrefKeys::TaskValue, NumberText::Format(_Double_Count));
  p.SetInt(PrefKeys::TaskIndex, _Int_Index);
  p.SetInt(PrefKeys::TaskNum, _Int_Number);
  SaveManager::SaveImd(Context());
}

void TaskControl::SaveTaskCount() {
  Context().Prefs()->SetString(PrefKeys::TaskValue, NumberText::Format(_Double_Count));
  SaveManager::Save(Context());
}

void TaskControl::ResetTaskData() {
  PreferenceStore& p = *Context().Prefs();
  p.SetString(PrefKeys::TaskValue, "0");
  p.SetInt(PrefKeys::TaskIndex, -1);
  p.SetInt(PrefKeys::TaskNum, 0);
  for (int n = 0; n < kTutorialCount; ++n) p.SetInt(PrefKeys::Indexed(PrefKeys::TaskTutoPrefix, n), 0);
  SaveManager::SaveImd(Context());
}

bool TaskControl::GetIsFinishTutorial(int index) const {
  return StoredNumber::ReadInt(Context(), PrefKeys::Indexed(PrefKeys::TaskTutoPrefix, index), 0, INT_MIN, INT_MAX)
             .value == 1;
}

void TaskControl::OnApplicationPause(bool paused) {
  if (paused) SaveTaskData();
}

int64_t TaskControl::LocalNow() const {
  const DeviceClock* clock = Context().Clock();
  return clock ? LocalTime::Ticks(*clock) : 0;
}

// ---------------------------------------------------------------- counting and the claim

void TaskControl::Count(std::initializer_list<int> indices, double amount) {
  // Between a claim and the next task the claimed one is still the current index; what
  // happens in the pause must not count towards a task already paid.
  if (Waiting()) return;
  if (std::find(indices.begin(), indices.end(), _Int_Index) == indices.end()) return;
  _Double_Count += amount;
  SetCount();
  if (_Double_Count >= _Double_GoalCount) CompleteTask();
  SaveTaskCount();
}

void TaskControl::Count_Scratch() { Count({0}, 1.0); }
void TaskControl::Count_Money(double money) { Count({1}, money); }
void TaskControl::Count_Cat() { Count({2}, 1.0); }
void TaskControl::Count_Parttime() { Count({3, 101}, 1.0); }
void TaskControl::Count_LotteryUpgrade() { Count({100}, 1.0); }
void TaskControl::Count_FriendBuy() { Count({200, 102}, 1.0); }
void TaskControl::Count_ItemBuy() { Count({103}, 1.0); }

void TaskControl::SetCount() { _TaskView->SetCount(_Double_Count, _Double_GoalCount); }

void TaskControl::CompleteTask() { _TaskView->Complete(); }

void TaskControl::GetReward() {
  // Paid once per task, and only for a task whose goal is reached: a second tap in the same
  // frame, or one during the pause, finds nothing to pay.
  if (Waiting() || _Double_Count < _Double_GoalCount) return;
  PreferenceStore& p = *Context().Prefs();
  if (IsTutorial(_Int_Index)) p.SetInt(PrefKeys::Indexed(PrefKeys::TaskTutoPrefix, _Int_Index - kTutorialFirst), 1);
  _Double_Count = 0.0;
  p.SetString(PrefKeys::TaskValue, "0");
  p.SetInt(PrefKeys::TaskIndex, _Int_Index);
  _Date_LastTime = LocalNow();
  p.SetString(PrefKeys::TaskDate, DateText(_Date_LastTime));
  SaveManager::SaveImd(Context());

  Vec2 origin{};
  const Camera* camera = Camera::Main(GetRoom());
  if (_Rtr_CoinPos && camera) origin = camera->ScreenToWorld(_Rtr_CoinPos->ScreenCenter());
  if (_Double_RewardCoin > 0.0) {
    _GameManager->_CoinAnimation->ShowCoinAnimation(origin, _Double_RewardCoin);
    _GameManager->AddMoney(_Double_RewardCoin);
  }
  if (_Int_RewardGem > 0) {
    const int gems = std::min(_Int_RewardGem, kMaxRewardGem);
    _GameManager->_CoinAnimation->ShowGemAnimation(origin, gems);
    _GameManager->AddCrystal(gems);
  }
  StartRoutine("Wait", Wait());
}
