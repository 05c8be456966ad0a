#pragma once

#include "platform/audio/AudioBackend.h"

// The back end of headless runs and of machines without a sound device: it plays nothing, and
// the AudioSystem's play states run on exactly as they would with sound.
class SilentAudioBackend : public AudioBackend {
public:
  bool Audible() const override { return false; }
  int StartVoice(const AudioClip& /*clip*/, double /*offset*/, bool /*loop*/, float /*volume*/) override { return -1; }
  void StopVoice(int /*voice*/) override {}
  void SetVoiceVolume(int /*voice*/, float /*volume*/) override {}
  bool VoiceSounding(int /*voice*/) const override { return false; }
  void SetPaused(bool /*paused*/) override {}
};
