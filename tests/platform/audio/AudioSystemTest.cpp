#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/LogCapture.h"
#include "platform/runtime/Room.h"

namespace {

constexpr double kFrame = 1.0 / 60;

AudioClip Tone(const char* name, double seconds) {
  const auto frames = static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate));
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) samples[i] = 0.2f * std::sin(static_cast<float>(i) * 0.0627f);
  return AudioClip(name, 1, std::move(samples), false);
}

// The window face: an application that is not headless, with `count` sources in its room.
class AudioSystemWindow : public ::testing::Test {
protected:
  void Start(const char* driver, int count) {
    ctx_.SetHeadless(false);
    audio_ = std::make_unique<AudioSystem>(engine_, driver);
    engine_.Rooms().Register(0, "Audio", [this, count](Room& room) {
      for (int i = 0; i < count; ++i) sources_.push_back(&room.CreateObject("Source").AddComponent<AudioSource>());
    });
    engine_.LoadRoomNow(0);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }

  AudioClip long_ = Tone("Long", 30.0);
  AudioClip short_ = Tone("Short", 0.25);
  AppContext ctx_;
  Engine engine_{ctx_};
  std::unique_ptr<AudioSystem> audio_;
  std::vector<AudioSource*> sources_;
};

TEST_F(AudioSystemWindow, NoDeviceRunsSilentAfterOneLogLine) {
  // The driver's own noise is parked; what the game has to say goes through the log.
  LogCapture log;
  ::testing::internal::CaptureStderr();
  Start("no_such_driver", 1);
  const std::string noise = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(noise, "");
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u) << log.Text();
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find("audio"), std::string::npos) << lines[0].text;
  EXPECT_FALSE(audio_->Audible());

  // The play states run on exactly as with sound.
  AudioSource& s = *sources_[0];
  s.SetClip(&short_);
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  Frames(14);
  EXPECT_TRUE(s.IsPlaying());
  Frames(2);
  EXPECT_FALSE(s.IsPlaying());
}

// SDL's "dummy" driver mixes like a real device without speakers, so the mixer path runs for
// real. Only long clips are checked for sounding: the device plays in real time while the
// test's frames are simulated.
class AudioSystemMixer : public AudioSystemWindow {
protected:
  void StartMixer(int count) {
    Start("dummy", count);
    if (!audio_->Audible()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
};

TEST_F(AudioSystemMixer, SourcesSoundOnTheirOwnChannelsUntilStopped) {
  StartMixer(3);
  if (!audio_->Audible()) return;
  for (AudioSource* s : sources_) {
    s->SetClip(&long_);
    s->Play();
  }
  for (AudioSource* s : sources_) EXPECT_TRUE(audio_->Sounding(*s));
  sources_[0]->Stop();
  sources_[1]->GetGameObject().SetActive(false);
  EXPECT_FALSE(audio_->Sounding(*sources_[0]));
  EXPECT_FALSE(audio_->Sounding(*sources_[1]));
  EXPECT_TRUE(audio_->Sounding(*sources_[2]));
}

TEST_F(AudioSystemMixer, SeekingLoopingAndVolumeKeepTheVoiceSounding) {
  StartMixer(1);
  if (!audio_->Audible()) return;
  AudioSource& s = *sources_[0];
  s.SetClip(&long_);
  s.Play();
  s.SetTime(12.5f);
  EXPECT_TRUE(audio_->Sounding(s));
  s.SetLoop(true);
  s.SetTime(29.9f);  // a loop started near its end plays on past it
  s.SetVolume(0.3f);
  audio_->SetMasterVolume(0.5f);
  EXPECT_TRUE(audio_->Sounding(s));
  EXPECT_NEAR(s.Time(), 29.9f, 1e-4);
}

TEST_F(AudioSystemMixer, OneShotIsSilencedWhenItsLengthHasPassed) {
  StartMixer(1);
  if (!audio_->Audible()) return;
  AudioSource& s = *sources_[0];
  s.SetClip(&long_);
  s.Play();
  s.SetTime(29.95f);
  Frames(4);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_FALSE(audio_->Sounding(s));
}

TEST_F(AudioSystemMixer, MoreSourcesThanChannelsStillKeepTheirStates) {
  const int count = MixerAudioBackend::kChannels + 8;
  StartMixer(count);
  if (!audio_->Audible()) return;
  for (AudioSource* s : sources_) {
    s->SetClip(&long_);
    s->Play();
  }
  const int sounding =
      static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [&](AudioSource* s) { return audio_->Sounding(*s); }));
  EXPECT_EQ(sounding, MixerAudioBackend::kChannels);
  EXPECT_EQ(audio_->PlayingCount(), count);
  // A channel freed by one source goes to the next that starts.
  sources_[0]->Stop();
  sources_.back()->Play();
  EXPECT_TRUE(audio_->Sounding(*sources_.back()));
}

}  // namespace
