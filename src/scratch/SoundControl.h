#pragma once

#include "platform/runtime/Component.h"
class AudioSource;

// Only what the ticket, the wallet and the start-up call is declared so far; the sound player itself comes with its feature, and until then the room holds none (the callers check).
class SoundControl : public Component {
public:
  AudioSource* _Ads_BGM = nullptr;
  AudioSource* _Ads_BGMFEVER = nullptr;

  void SetOn_BGM(bool /*value*/) {}
  void SetOn_SFX(bool /*value*/) {}
  void PlayBGM() {}
  void PlayFeverBGM() {}
  void PlayScratchSFX() {}
  void PlayCatScratchSFX() {}
  void PlayButtonSFX_OK() {}
};
