/*
 * Runs the tab panel: a tab tap prepares and shows a list, sliding the panel up first if it was
 * closed, and the close button slides it back down. `_Int_ActiveIndex` ties these together: it is
 * set as soon as a tab is tapped and returns to -1 only when the downward slide has ended. Apart
 * from that, Start fills the list of running jobs and starts a routine that recounts the finished
 * ones every second for the badge and its alert mark.
 */
#include "tabs/TapView.h"

#include <algorithm>
#include <charconv>

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "persistence/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "scratch/SoundControl.h"
#include "tabs/PartTimeInfo.h"
#include "tabs/Tap.h"

namespace {
constexpr int kTitleSizeUnit = 3;
// What the target rectangle keeps below the screen's edge when the panel is up.
constexpr float kTargetMargin = 6.0f;
}  // namespace

// The room files hold one list entry per tab.
static_assert(RoomTuning::kTapLists == TapView::kTapCount);

void TapView::ApplyTuning(const TapViewTuning& tuning) {
  _Float_TapViewShowAnimFrame = tuning._Float_TapViewShowAnimFrame;
}

void TapView::Awake() {
  // Measured once, here; without a target the distance stays 0 and a slide runs its frames without
  // moving the panel.
  if (_Rtr_Target) _Float_MAXTapView_Y = _Rtr_Target->Size().y - kTargetMargin;
}

void TapView::Start() {
  const LanguageControl* language = _GameManager ? _GameManager->_LanguageControl : nullptr;
  for (size_t i = 0; i < _Arr_TapTitle.size(); ++i) {
    Text* title = _Arr_TapTitle[i];
    if (!title || !language) continue;
    language->SetLanguageToTextComp(*title, kTitleSizeUnit);
    // The title's position picks its text, so `_Arr_TapTitle` must be in tab order.
    title->SetText(language->getCurrentLanguageText("TAB_", static_cast<int>(i)));
  }
  // The stored jobs are listed before the check starts, so its first count includes them.
  InitPartTime();
  StartRoutine("CheckPartTime", CheckPartTime());
}

void TapView::InitPartTime() {
  // Clearing first keeps a repeated call from listing a job twice.
  _ParttimeList.clear();
  if (!_GameManager) return;
  const int count = static_cast<int>(_GameManager->_Arr_PartTimeInfo.size());
  for (int i = 0; i < count; ++i) {
    const double start = _GameManager->LoadParttimeStartDate(i);
    if (start >= 0.0) _ParttimeList.emplace_back(i, start);
  }
}

// Does not look for an existing entry: each entry counts by itself, so a job listed twice would
// count twice in the badge.
void TapView::AddPartTime(int index) {
  const double now = Clock::TotalSecondOf(Context());
  if (now >= 0.0) _ParttimeList.emplace_back(index, now);
}

void TapView::RemoveParttime(int index) {
  const auto it = std::find_if(_ParttimeList.begin(), _ParttimeList.end(), [index](const PartTimeInfo& e) { return e._Index == index; });
  if (it != _ParttimeList.end()) _ParttimeList.erase(it);
}

void TapView::RemoveAllParttime() {
  _ParttimeList.clear();
  // Updates the badge at once instead of leaving the old count up until the next check.
  SetPartTimeCount(0);
}

void TapView::CompleteParttime(int index) {
  const auto it = std::find_if(_ParttimeList.begin(), _ParttimeList.end(), [index](const PartTimeInfo& e) { return e._Index == index; });
  if (it == _ParttimeList.end()) return;
  _ParttimeList.erase(it);
  // With start 0 the elapsed time is the whole clock reading, so the job counts as finished once
  // that reading reaches its work time.
  _ParttimeList.emplace_back(index, 0.0);
}

Routine TapView::CheckPartTime() {
  for (;;) {
    const double now = Clock::TotalSecondOf(Context());
    int count = 0;
    // When the clock reads below 0 the count stays 0, which hides the badge until a later check.
    if (now >= 0.0 && _GameManager) {
      const auto& records = _GameManager->_Arr_PartTimeInfo;
      for (const PartTimeInfo& e : _ParttimeList) {
        // The index is tested for being negative before the cast, which would turn it into a huge
        // size. A job of 60 seconds started at 100 counts from 160 on.
        if (e._Time < 0.0 || e._Index < 0 || static_cast<size_t>(e._Index) >= records.size()) continue;
        // The badge goes by the base time: a levelled job shows "Complete" on its row before
        // it counts here.
        if (records[static_cast<size_t>(e._Index)]._Double_TotalWorkSec <= now - e._Time) ++count;
      }
    }
    SetPartTimeCount(count);
    co_await Seconds(1.0);
  }
}

void TapView::InitTapViewWithIndex(int index) {
  if (index < 0 || index >= static_cast<int>(_Arr_Tap.size()) || !_Arr_Tap[static_cast<size_t>(index)]) return;
  _Arr_Tap[static_cast<size_t>(index)]->Init();
}

void TapView::SetTabOpen(int index, bool open) {
  if (index < 0) return;
  const size_t i = static_cast<size_t>(index);
  // The open tab's button cannot be pressed again.
  if (i < _Arr_TapButton.size() && _Arr_TapButton[i]) _Arr_TapButton[i]->SetInteractable(!open);
  if (i < _Arr_TapFace.size() && _Arr_TapFace[i]) _Arr_TapFace[i]->SetSprite(open ? _Sprite_TapOn : _Sprite_TapOff);
}

void TapView::SetListShown(int index, bool shown) {
  if (index < 0 || index >= static_cast<int>(_Arr_Tap.size()) || !_Arr_Tap[static_cast<size_t>(index)]) return;
  _Arr_Tap[static_cast<size_t>(index)]->GetGameObject().SetActive(shown);
}

void TapView::OnClickedTapButton(int index) {
  if (index < 0 || index >= static_cast<int>(_Arr_Tap.size())) return;
  if (_GameManager && _GameManager->_SoundControl) _GameManager->_SoundControl->PlayButtonSFX_OK();
  // Money earned while the panel was closed did not refill its lists: the list about to show
  // catches up now (still hidden, so it starts from its top as any hidden list does).
  if (_Int_ActiveIndex == -1) InitTapViewWithIndex(index);
  // Runs after the refill above, which would otherwise take the hidden list back to its top.
  // Switching from another open tab comes through here too.
  if (index == _INDEX_LOTTERY && _GameManager && !_Arr_Tap.empty() && _Arr_Tap[0]) {
    // Open at the best ticket owned without a gap below it.
    const int count = static_cast<int>(_GameManager->_Arr_LotteryInfo.size());
    // Stops at the first gap: levels 3, 2, 0, 5 give k = 1, and the owned ticket 3 is ignored.
    // With no tickets, or only the first, k stays 0.
    int k = 0;
    while (k + 1 < count && _GameManager->LoadLotteryLevel(k) > 0 && _GameManager->LoadLotteryLevel(k + 1) > 0) ++k;
    _Arr_Tap[0]->ShowWithIndex(k);
  }
  if (_Int_ActiveIndex == -1) {
    StartRoutine("ShowTapView", ShowTapView());
  } else {
    // The old tab is switched off while `_Int_ActiveIndex` still names it. Tapping the tab already
    // open turns it off and on again, so it ends open.
    SetListShown(_Int_ActiveIndex, false);
    SetTabOpen(_Int_ActiveIndex, false);
  }
  _Int_ActiveIndex = index;
  SetTabOpen(index, true);
  SetListShown(index, true);
}

void TapView::OnClickedCloseTapButton() {
  if (_GameManager && _GameManager->_SoundControl) _GameManager->_SoundControl->PlayButtonSFX_OK();
  if (_Int_ActiveIndex == -1) return;
  // Hidden at once, so it cannot be pressed again during the slide; ShowTapView brings it back at
  // the end of the next opening.
  if (_Button_TapClose) _Button_TapClose->GetGameObject().SetActive(false);
  StartRoutine("HideTapView", HideTapView());
}

// Distance per frame: a target 606 high gives a distance of 600, and 12 frames make steps of 50. A
// frame count of 0 or less avoids the division, and the slide loops then take no step either.
float TapView::SlideStep() const {
  return _Float_TapViewShowAnimFrame > 0.0f ? _Float_MAXTapView_Y / _Float_TapViewShowAnimFrame : 0.0f;
}

// These names must match the ones passed to StartRoutine.
bool TapView::IsSliding() const { return IsRoutineRunning("ShowTapView") || IsRoutineRunning("HideTapView"); }

Routine TapView::ShowTapView() {
  // Steps are added to the current position, not set from a fixed one, so HideTapView must take as
  // many equal steps back to return the panel to its place.
  const float delta = SlideStep();
  for (int count = 0; static_cast<float>(count) < _Float_TapViewShowAnimFrame; ++count) {
    if (_Rtr_TapView) {
      const Vec2 at = _Rtr_TapView->AnchoredPosition();
      _Rtr_TapView->SetAnchoredPosition({at.x, at.y + delta});
    }
    co_await NextFrame();
  }
  if (_Button_TapClose) _Button_TapClose->GetGameObject().SetActive(true);
}

Routine TapView::HideTapView() {
  const float delta = SlideStep();
  for (int count = 0; static_cast<float>(count) < _Float_TapViewShowAnimFrame; ++count) {
    if (_Rtr_TapView) {
      const Vec2 at = _Rtr_TapView->AnchoredPosition();
      _Rtr_TapView->SetAnchoredPosition({at.x, at.y - delta});
    }
    co_await NextFrame();
  }
  // The list stays visible until the panel is down. The index is cleared last because both calls
  // need it; with -1 they would do nothing.
  SetTabOpen(_Int_ActiveIndex, false);
  SetListShown(_Int_ActiveIndex, false);
  _Int_ActiveIndex = -1;
}

void TapView::SetAlertWithIndex(int index, bool canUpgrade) {
  if (index < 0 || index >= static_cast<int>(_Arr_TapButtonAlert.size()) || !_Arr_TapButtonAlert[static_cast<size_t>(index)])
    return;
  _Arr_TapButtonAlert[static_cast<size_t>(index)]->GetGameObject().SetActive(canUpgrade);
}

void TapView::SetPartTimeCount(int count) {
  _Int_PartTimeCount = count > 0 ? count : 0;
  SetAlertWithIndex(_INDEX_PARTTIME, count > 0);
  if (!_Text_PartTimeCount) return;
  if (count <= 0) {
    _Text_PartTimeCount->SetText("0");
    _Text_PartTimeCount->GetGameObject().SetActive(false);
    return;
  }
  // Only positive counts get here, so 16 characters hold any int. to_chars writes no terminator,
  // so the length comes from its end pointer.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  _Text_PartTimeCount->SetText(std::string_view(digits, static_cast<size_t>(end - digits)));
  _Text_PartTimeCount->GetGameObject().SetActive(true);
}
