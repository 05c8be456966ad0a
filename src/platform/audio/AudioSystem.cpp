/*
 * Keeps the list of playing sources and asks the back end for a voice when one starts. A source
 * enters the list through Begin, which stores its list index in slot_, and leaves it through End,
 * which removes it in constant time by swapping. Positions are counted here from the frame clock
 * rather than read back from the device, so a source ends at the same frame with either back end.
 * The volume handed to the back end is the source's own times the master volume.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

namespace {
std::unique_ptr<AudioBackend> ChooseBackend(const AppContext& context, std::string_view driver) {
  if (context.Headless()) return std::make_unique<SilentAudioBackend>();
  if (auto mixer = MixerAudioBackend::Open(driver)) return mixer;
  return std::make_unique<SilentAudioBackend>();  // Open has said why, once
}
}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::string_view driver)
    : AudioSystem(engine, ChooseBackend(engine.Context(), driver)) {}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
  // Enough for every sound of a busy screen, so starting one never grows the list.
  playing_.reserve(256);
  engine_.AddHook(this);
  engine_.Context().SetService<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
  // Runs while the back end still exists, and clears system_ in the playing sources so that none
  // keeps a pointer to this object.
  StopAll();
  engine_.RemoveHook(this);
  // A system built later may have taken the service over, and that one must stay registered.
  if (engine_.Context().Service<AudioSystem>() == this) engine_.Context().SetService<AudioSystem>(nullptr);
}

bool AudioSystem::Sounding(const AudioSource& source) const {
  return source.playing_ && source.system_ == this && backend_->VoiceSounding(source.voice_);
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (AudioSource* s : playing_) backend_->SetVoiceVolume(s->voice_, s->volume_ * masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  backend_->SetPaused(paused);
}

void AudioSystem::StopAll() {
  while (!playing_.empty()) End(*playing_.back());
}

void AudioSystem::Preload(const AudioLibrary& library) {
  for (std::string_view name : library.Names())
    if (const AudioClip* clip = library.Find(name)) backend_->Prepare(*clip);
}

void AudioSystem::Begin(AudioSource& source) {
  // A source already in the list keeps its slot and just gets a new voice; a second entry would
  // move its position twice a frame.
  if (source.playing_ && source.system_ == this) {
    backend_->StopVoice(source.voice_);
  } else {
    source.slot_ = static_cast<int>(playing_.size());
    playing_.push_back(&source);
  }
  source.system_ = this;
  source.playing_ = true;
  source.heldFrame_ = engine_.GetTime().FrameCount();
  source.voice_ = backend_->StartVoice(*source.clip_, source.time_, source.loop_, source.volume_ * masterVolume_);
}

void AudioSystem::Resync(AudioSource& source) {
  backend_->StopVoice(source.voice_);
  source.heldFrame_ = engine_.GetTime().FrameCount();
  source.voice_ = backend_->StartVoice(*source.clip_, source.time_, source.loop_, source.volume_ * masterVolume_);
}

void AudioSystem::VolumeChanged(AudioSource& source) {
  backend_->SetVoiceVolume(source.voice_, source.volume_ * masterVolume_);
}

void AudioSystem::End(AudioSource& source) {
  backend_->StopVoice(source.voice_);
  const int slot = source.slot_;
  // The last entry takes the freed slot: ending slot 1 of 4 moves entry 3 to 1. When the source is
  // itself the last, it is swapped with itself and gets its slot back, which is why slot_ is set
  // to -1 only afterwards.
  if (slot >= 0 && slot < static_cast<int>(playing_.size()) && playing_[slot] == &source) {
    playing_[slot] = playing_.back();
    playing_[slot]->slot_ = slot;
    playing_.pop_back();
  }
  source.slot_ = -1;
  source.voice_ = -1;
  source.system_ = nullptr;
  source.playing_ = false;
  source.time_ = 0.0;
}

void AudioSystem::OnAnimate(double /*gameDelta*/) {
  if (paused_) return;
  const Time& time = engine_.GetTime();
  const double real = time.UnscaledDeltaTime();
  const int64_t frame = time.FrameCount();
  // Backwards, so a source that ends (and is swapped out) does not hide one not yet moved.
  for (size_t i = playing_.size(); i-- > 0;) {
    AudioSource& s = *playing_[i];
    if (s.heldFrame_ == frame) continue;
    const double length = s.clip_->LengthDouble();
    s.time_ += real;
    // A loop of 2.0 s at 1.99 s, moved on by 0.02, reaches 2.01 and wraps to 0.01; a source that
    // does not loop ends instead, and End resets its position to 0.
    if (s.time_ < length) continue;
    if (s.loop_)
      s.time_ = std::fmod(s.time_, length);  // the device wraps on its own
    else
      End(s);
  }
}

void AudioSystem::OnRoomUnloading(Room& room) {
  for (size_t i = playing_.size(); i-- > 0;) {
    AudioSource& s = *playing_[i];
    if (&s.GetRoom() == &room) End(s);
  }
}
