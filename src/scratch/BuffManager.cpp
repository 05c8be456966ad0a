#include "scratch/BuffManager.h"

#include <charconv>
#include <climits>
#include <string_view>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scratch/SoundControl.h"

namespace {
// A counted second needs more than this much game time since the last one.
constexpr double kBufSecond = 1.0;
// Six awards at once for the long double-income pack.
constexpr int kQuardAwards = 6;

// Time left after an award of `award` seconds `times` over. Awards add up without a limit, but a
// count that ran past 2^31 - 1 would come back negative and end the bonus: it stops at the top.
int Awarded(int count, int award, int times) {
  const long long sum = static_cast<long long>(count > 0 ? count : 0) + static_cast<long long>(award) * times;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

void Show(Image* icon, bool shown) {
  if (icon && icon->GetGameObject().ActiveSelf() != shown) icon->GetGameObject().SetActive(shown);
}
}  // namespace

void BuffManager::ApplyTuning(const BuffManagerTuning& tuning) {
  _Int_MaxBufTime_AutoScratch = tuning._Int_MaxBufTime_AutoScratch;
  _Int_MaxBufTime_CatScratch = tuning._Int_MaxBufTime_CatScratch;
  _Int_MaxBufTime_DoubleIncome = tuning._Int_MaxBufTime_DoubleIncome;
  _Float_AutoScratchFrame = tuning._Float_AutoScratchFrame;
}

void BuffManager::init() {
  StopRoutine("CheckBuf");
  LoadBufCount();
  ShowIcons();
  // The labels show the time each icon has from the start: an auto bonus that waits behind the
  // cat's would otherwise show its builder text ("0s") until the cat's time is up.
  if (_Int_BufCount_AutoScratch > 0) WriteTimer(_Text_TimerAutoScratch, _Int_BufCount_AutoScratch);
  if (_Int_BufCount_CatScratch > 0) WriteTimer(_Text_TimerCatScratch, _Int_BufCount_CatScratch);
  if (_Int_BufCount_DoubleIncome > 0) WriteTimer(_Text_TimerDoubleIncome, _Int_BufCount_DoubleIncome);
  StartRoutine("CheckBuf", CheckBuf());
}

void BuffManager::LoadBufCount() {
  // Whatever the store holds, a count below 0 is simply no bonus.
  const auto read = [this](const char* key) { return StoredNumber::ReadInt(Context(), key, 0, 0, INT_MAX).value; };
  _Int_BufCount_AutoScratch = read(_KEY_BUFAUTOSCRATCH);
  _Int_BufCount_CatScratch = read(_KEY_BUFCATSCRATCH);
  _Int_BufCount_DoubleIncome = read(_KEY_BUFDOUBLEINCOME);
}

void BuffManager::SaveBufCount() {
  PreferenceStore& p = *Context().Prefs();
  p.SetInt(_KEY_BUFAUTOSCRATCH, _Int_BufCount_AutoScratch);
  p.SetInt(_KEY_BUFCATSCRATCH, _Int_BufCount_CatScratch);
  p.SetInt(_KEY_BUFDOUBLEINCOME, _Int_BufCount_DoubleIncome);
  SaveManager::Save(Context());
}

void BuffManager::ResetBufCount() {
  // The counts in memory go too: outside room 0 the reset fades out to room 0 without an
  // init(), and a second counted during the fade would store the old counts back.
  _Int_BufCount_AutoScratch = 0;
  _Int_BufCount_CatScratch = 0;
  _Int_BufCount_DoubleIncome = 0;
  PreferenceStore& p = *Context().Prefs();
  p.SetInt(_KEY_BUFAUTOSCRATCH, 0);
  p.SetInt(_KEY_BUFCATSCRATCH, 0);
  p.SetInt(_KEY_BUFDOUBLEINCOME, 0);
  SaveManager::SaveImd(Context());
}

void BuffManager::WriteTimer(Text* label, int count) {
  if (!label) return;
  // Once a second for each running bonus: written in place, with nothing allocated.
  char text[16];
  char* end = std::to_chars(text, text + sizeof text - 1, count).ptr;
  *end++ = 's';
  label->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

void BuffManager::AddBufCount_AutoScratch(bool isDouble) {
  _Int_BufCount_AutoScratch = Awarded(_Int_BufCount_AutoScratch, _Int_MaxBufTime_AutoScratch, isDouble ? 2 : 1);
  WriteTimer(_Text_TimerAutoScratch, _Int_BufCount_AutoScratch);
  SaveBufCount();
}

void BuffManager::AddBufCount_CatScratch(bool isDouble) {
  _Int_BufCount_CatScratch = Awarded(_Int_BufCount_CatScratch, _Int_MaxBufTime_CatScratch, isDouble ? 2 : 1);
  WriteTimer(_Text_TimerCatScratch, _Int_BufCount_CatScratch);
  SaveBufCount();
}

void BuffManager::AddBufCount_DoubleIncome(bool isDouble) {
  _Int_BufCount_DoubleIncome =
      Awarded(_Int_BufCount_DoubleIncome, _Int_MaxBufTime_DoubleIncome, isDouble ? 2 : 1);
  WriteTimer(_Text_TimerDoubleIncome, _Int_BufCount_DoubleIncome);
  SaveBufCount();
}

void BuffManager::AddBufCount_DoubleIncome_Quard() {
  _Int_BufCount_DoubleIncome = Awarded(_Int_BufCount_DoubleIncome, _Int_MaxBufTime_DoubleIncome, kQuardAwards);
  SaveBufCount();
}

bool BuffManager::BufIsOn_AutoScratch() const { return _Int_BufCount_AutoScratch > 0 && _Int_BufCount_CatScratch <= 0; }
bool BuffManager::BufIsOn_CatScratch() const { return _Int_BufCount_CatScratch > 0; }
bool BuffManager::BufIsOn_DoubleIncome() const { return _Int_BufCount_DoubleIncome > 0; }

void BuffManager::ShowIcons() {
  Show(_Image_AutoScratch, _Int_BufCount_AutoScratch > 0);
  Show(_Image_CatScratch, _Int_BufCount_CatScratch > 0);
  Show(_image_DoubleIncome, _Int_BufCount_DoubleIncome > 0);
}

void BuffManager::CountSecond() {
  bool saved = false;
  bool autoWaits = false;
  if (_Int_BufCount_CatScratch > 0) {
    --_Int_BufCount_CatScratch;
    WriteTimer(_Text_TimerCatScratch, _Int_BufCount_CatScratch);
    // The cat's last second: a fresh ticket, and the spoon comes back.
    if (_Int_BufCount_CatScratch <= 0) _GameManager->InitLottery();
    saved = true;
    autoWaits = _Int_BufCount_CatScratch > 0;
  }
  if (!autoWaits && _Int_BufCount_AutoScratch > 0) {
    --_Int_BufCount_AutoScratch;
    WriteTimer(_Text_TimerAutoScratch, _Int_BufCount_AutoScratch);
    saved = true;
  }
  if (_Int_BufCount_DoubleIncome > 0) {
    _GameManager->_Lottery->SetGoldenLottery(true);
    --_Int_BufCount_DoubleIncome;
    WriteTimer(_Text_TimerDoubleIncome, _Int_BufCount_DoubleIncome);
    SaveBufCount();
  } else {
    _GameManager->_Lottery->SetGoldenLottery(false);
    if (saved) SaveBufCount();
  }
  ShowIcons();
}

Routine BuffManager::CheckBuf() {
  double stamp = GetTime().GameTime();
  for (;;) {
    if (GetTime().GameTime() - stamp > kBufSecond) {
      CountSecond();
      // The next second counts from here, so a buff second lasts a little over one second.
      stamp = GetTime().GameTime();
    }
    if (_Int_BufCount_CatScratch > 0 || _Int_BufCount_AutoScratch >= 1) {
      _GameManager->Scratch();
    } else {
      // The scratching made the music festive; once it is over and no real fever runs, the
      // normal tune comes back. The fever track counts as playing while it is selected, even
      // with the music switched off, so the room never comes back to it stuck on the wrong one.
      SoundControl* sound = _GameManager->_SoundControl;
      const AudioSource* fever = sound ? sound->_Ads_BGMFEVER : nullptr;
      if (fever && fever->GetGameObject().ActiveSelf() && !_GameManager->GetIsFever()) sound->PlayBGM();
    }
    co_await Seconds(_Float_AutoScratchFrame);
  }
}

void BuffManager::OnApplicationPause(bool paused) {
  if (paused)
    SaveBufCount();
  else
    LoadBufCount();
}
