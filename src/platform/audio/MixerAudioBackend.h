#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"

// Sound through SDL_mixer: the device is opened once, at 44100 Hz 16-bit stereo, and every
// playing source gets a mixer channel of its own. A clip's first play converts its samples
// into the device format; the mixer plays straight from that copy, so nothing is read from
// files and nothing is allocated while sounds start and stop.
class MixerAudioBackend : public AudioBackend {
public:
  static constexpr int kChannels = 32;

  // Opens the default sound device, or the one of SDL audio driver `driver` when given.
  // Returns null, after exactly one line in the log, when no device can be opened.
  static std::unique_ptr<MixerAudioBackend> Open(std::string_view driver = {});
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  bool Audible() const override { return true; }
  int StartVoice(const AudioClip& clip, double offset, bool loop, float volume) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  bool VoiceSounding(int voice) const override;
  void SetPaused(bool paused) override;
  void Prepare(const AudioClip& clip) override;

private:
  struct Impl;
  explicit MixerAudioBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
