#include "scratch/SoundControl.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"

namespace {
bool Active(const AudioSource* s) { return s && s->IsActiveAndEnabled(); }

// Puts `clip` on the source and plays it from its start.
void PlayClip(AudioSource& source, const AudioClip* clip) {
  if (source.Clip() != clip) source.SetClip(clip);
  source.Play();
}
}  // namespace

void SoundControl::SetOn_BGM(bool value) {
  if (_BGM) _BGM->SetActive(value);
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

void SoundControl::PlayStampSFX() {
  if (Active(_Ads_Stamp)) _Ads_Stamp->Play();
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
