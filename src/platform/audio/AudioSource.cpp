/*
 * Holds one source's clip, position and settings, and passes changes on to the AudioSystem. Play
 * finds the system and calls Begin; the other methods reach it only while the source is playing,
 * and otherwise just update the stored values. Disabling goes through Stop, which also rewinds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/AppContext.h"

AudioSource::~AudioSource() {
  // A room torn down without its unload hook (or a source removed by hand) must not leave a
  // dangling entry in the mixer.
  if (playing_ && system_) system_->End(*this);
}

void AudioSource::SetClip(const AudioClip* clip) {
  if (clip == clip_) return;
  // Stopped while clip_ is still the old clip, and rewound for the new one.
  Stop();
  clip_ = clip;
}

void AudioSource::Play() {
  if (!clip_ || clip_->FrameCount() == 0 || !IsActiveAndEnabled()) return;
  AudioSystem* system = system_ ? system_ : Context().Service<AudioSystem>();
  if (!system) return;
  time_ = 0.0;
  system->Begin(*this);
}

void AudioSource::Stop() {
  if (playing_ && system_) system_->End(*this);
  time_ = 0.0;
}

void AudioSource::SetTime(float seconds) {
  double t = std::max(0.0, static_cast<double>(seconds));
  if (clip_) {
    const double length = clip_->LengthDouble();
    // With a 2 s clip, 2.5 becomes 0.5 when looping and 2.0 otherwise.
    if (loop_ && length > 0.0)
      t = std::fmod(t, length);
    else
      t = std::min(t, length);
  }
  time_ = t;
  if (playing_ && system_) system_->Resync(*this);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  if (playing_ && system_) system_->Resync(*this);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (playing_ && system_) system_->VolumeChanged(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }
