#include "scratch/SoundControl.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Random.h"

namespace {
bool Active(const AudioSource* s) { return s && s->IsActiveAndEnabled(); }

// Puts `clip` on the source and plays it from its start.
void PlayClip(AudioSource& source, const AudioClip* clip) {
  if (source.Clip() != clip) source.SetClip(clip);
  source.Play();
}

// The lucky cat's voice is picked by a generator of its own, a copy of the game's made on first
// use: the cat's visits must not shift the ticket draws of a seeded run.
struct CatVoiceRandom {
  bool seeded = false;
  Random random{0};
};
}  // namespace

void SoundControl::Awake() {
  // Made now, seeded on the cat's first voice: a frame in the middle of play allocates nothing.
  Context().Get<CatVoiceRandom>();
}

void SoundControl::SetOn_BGM(bool value) {
  if (_BGM) _BGM->SetActive(value);
  // Both music sources start by themselves when the group comes back on; while the fever music
  // is selected only it may sound, or the two tunes would play over each other.
  if (value && _Ads_BGM && _Ads_BGMFEVER && _Ads_BGMFEVER->GetGameObject().ActiveSelf()) _Ads_BGM->Stop();
}

void SoundControl::SetOn_SFX(bool value) {
  if (_SFX) _SFX->SetActive(value);
}

void SoundControl::PlayBGM() {
  if (_Ads_BGM) _Ads_BGM->Play();
  if (_Ads_BGMFEVER) _Ads_BGMFEVER->GetGameObject().SetActive(false);
}

void SoundControl::PlayFeverBGM() {
  if (_Ads_BGM) _Ads_BGM->Stop();
  if (_Ads_BGMFEVER) {
    _Ads_BGMFEVER->GetGameObject().SetActive(true);
    _Ads_BGMFEVER->Play();
  }
}

void SoundControl::PlayNextTake(const std::vector<const AudioClip*>& takes) {
  const size_t take = _ScratchFlag ? 1 : 0;
  _ScratchFlag = !_ScratchFlag;
  PlayClip(*_Ads_Scratch, take < takes.size() ? takes[take] : nullptr);
}

void SoundControl::PlayScratchSFX() {
  if (!Active(_Ads_Scratch)) return;
  PlayNextTake(_Arr_ScratchClip);
}

void SoundControl::PlayCatScratchSFX() {
  // Claws raking over claws turns into noise; a take plays out before the next may start.
  if (!Active(_Ads_Scratch) || _Ads_Scratch->IsPlaying()) return;
  PlayNextTake(_Arr_CatScratchClip);
}

void SoundControl::PlayeFirstPrizeSFX() {
  if (Active(_Ads_FirstPrize)) _Ads_FirstPrize->Play();
}

void SoundControl::PlayCatSFX() {
  if (!Active(_Ads_CatSFX) || _Arr_CatSFXClip.empty()) return;
  CatVoiceRandom& voices = Context().Get<CatVoiceRandom>();
  if (!voices.seeded) {
    voices.random = Context().GetRandom();
    voices.random.Seed(voices.random.NextU64() ^ 0x3c6ef372fe94f82bULL);
    voices.seeded = true;
  }
  const int pick = voices.random.Range(0, static_cast<int>(_Arr_CatSFXClip.size()));
  PlayClip(*_Ads_CatSFX, _Arr_CatSFXClip[static_cast<size_t>(pick)]);
}

void SoundControl::PlayStampSFX() {
  if (Active(_Ads_Stamp)) _Ads_Stamp->Play();
}

void SoundControl::PlayCoinAppearSFX() {
  if (Active(_Ads_CoinAppear)) _Ads_CoinAppear->Play();
}

void SoundControl::PlayCoinGetSFX() {
  if (!Active(_Ads_CoinGet)) return;
  const int previous = _Int_CoinGetCount;
  _Int_CoinGetCount = kCoinGetFrames;
  // A running clink simply goes on longer; only a silent source is started.
  if (previous <= 0) StartRoutine("CoinGetCount", CoinGetCount());
}

Routine SoundControl::CoinGetCount() {
  _Ads_CoinGet->Play();
  for (;;) {
    if (_Int_CoinGetCount <= 0 || !Active(_Ads_CoinGet)) {
      _Ads_CoinGet->Stop();
      // Effects switched off in mid-clink leave frames on the count; a count that no routine
      // runs down would keep every later coin silent.
      _Int_CoinGetCount = 0;
      co_return;
    }
    --_Int_CoinGetCount;
    co_await NextFrame();
  }
}

void SoundControl::PlayGemAppearSFX() {
  if (Active(_Ads_Gem)) PlayClip(*_Ads_Gem, _AudioClip_GemAppear);
}

void SoundControl::PlayGemGetSFX() {
  if (!Active(_Ads_Gem) || _Int_GemGetCount > 0) return;
  _Int_GemGetCount = kGemGetFrames;
  // The last lockout's routine may still have its closing step to run: one routine counts.
  StopRoutine("GemGetCoun");
  StartRoutine("GemGetCoun", GemGetCoun());
  PlayClip(*_Ads_Gem, _AudioClip_GemGet);
}

Routine SoundControl::GemGetCoun() {
  for (;;) {
    const int taken = _Int_GemGetCount--;
    if (taken <= 0) co_return;
    co_await NextFrame();
  }
}

void SoundControl::PlayButtonSFX_OK() {
  if (Active(_Ads_ButtonSFX)) PlayClip(*_Ads_ButtonSFX, _AudioClip_BtnOK);
}

void SoundControl::PlayButtonSFX_ClassUp() {
  if (Active(_Ads_ButtonSFX)) PlayClip(*_Ads_ButtonSFX, _AudioClip_BtnClassUp);
}

void SoundControl::PlayButtonSFX_Purchase() {
  if (Active(_Ads_ButtonSFX)) PlayClip(*_Ads_ButtonSFX, _AudioClip_BtnPurchase);
}

void SoundControl::PlaySuccessSFX() {
  if (Active(_Ads_Success)) PlayClip(*_Ads_Success, _AudioClip_Success);
}

void SoundControl::PlayChaneSpoonSFX() {
  if (Active(_Ads_Success)) PlayClip(*_Ads_Success, _AudioClip_ChangeSpoon);
}

void SoundControl::PlaySpinSFX() {
  if (!Active(_Ads_Spin)) return;
  // A spin on top of a spin picks the ratchet up where it has slowed, not from the fast start.
  if (_Ads_Spin->IsPlaying())
    _Ads_Spin->SetTime(kSpinJump);
  else
    _Ads_Spin->Play();
}

void SoundControl::PlayRabbitSFX() {
  if (Active(_Ads_Rabbit)) _Ads_Rabbit->Play();
}
