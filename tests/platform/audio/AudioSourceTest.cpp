/*
 * Drives AudioSource and AudioSystem through a headless Engine whose frames are simulated, so
 * seconds of playback need no sound device and no waiting. The fixture registers two rooms; Load()
 * builds room 0 and fills in the source pointers, after which a test sets a clip, plays it and
 * steps time with Frames(). Checks look at the source's own state and position and at the system's
 * count of playing sources. The pointers are good only after Load() and as long as that room
 * lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"

namespace {

constexpr double kFrame = 1.0 / 60;

AudioClip Tone(const char* name, double seconds, bool loops = false) {
  // Rounded rather than truncated, so a product that lands just under a whole number does not lose
  // a frame. The samples are one constant level, since these tests look only at time and state.
  const auto frames = static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate));
  return AudioClip(name, 1, std::vector<float>(frames, 0.25f), loops);
}

// A headless application with one room: a "Music" group holding a "Speaker" source, and a
// loose "Sfx" source.
class AudioSourceTest : public ::testing::Test {
protected:
  AudioSourceTest() {
    ctx_.SetHeadless(true);
    audio_ = std::make_unique<AudioSystem>(engine_);
    engine_.Rooms().Register(0, "Audio", [this](Room& room) {
      group_ = &room.CreateObject("Music");
      speaker_ = &room.CreateObject("Speaker", group_).AddComponent<AudioSource>();
      sfx_ = &room.CreateObject("Sfx").AddComponent<AudioSource>();
      if (configure_) configure_(*speaker_);
    });
    engine_.Rooms().Register(1, "Elsewhere", [](Room&) {});
  }
  void Load() { engine_.LoadRoomNow(0); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }

  // Members go in reverse order of declaration: the audio system before the engine it was built
  // on, and the engine with its rooms before these two clips, which the sources may still point
  // to.
  AudioClip shortClip_ = Tone("Short", 0.5);
  AudioClip loopClip_ = Tone("Loop", 1.0, true);
  AppContext ctx_;
  Engine engine_{ctx_};
  std::unique_ptr<AudioSystem> audio_;
  std::function<void(AudioSource&)> configure_;  // runs inside the room build, before Awake
  // The room owns these objects. Each Load() runs the builder again and points them at the new
  // ones, which lets a test load the room several times in a loop.
  GameObject* group_ = nullptr;
  AudioSource* speaker_ = nullptr;
  AudioSource* sfx_ = nullptr;
};

TEST_F(AudioSourceTest, RegistersAsTheApplicationsService) {
  // The constructor puts the system into the context and the destructor takes it out again, so no
  // stale service pointer is left behind.
  EXPECT_EQ(ctx_.Service<AudioSystem>(), audio_.get());
  EXPECT_FALSE(audio_->Audible());
  audio_.reset();
  EXPECT_EQ(ctx_.Service<AudioSystem>(), nullptr);
}

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthThenStops) {
  struct Case {
    double seconds;
  };
  for (Case c : {Case{0.1}, Case{0.5}, Case{1.25}}) {
    Load();
    const AudioClip clip = Tone("Clip", c.seconds);
    sfx_->SetClip(&clip);
    sfx_->Play();
    ASSERT_TRUE(sfx_->IsPlaying()) << c.seconds;
    // The frame in which the clip ends: 0.1 s gives 6, 0.5 s gives 30. The tiny subtraction keeps
    // a quotient a hair above 6 from becoming 7.
    const int frames = static_cast<int>(std::ceil(c.seconds / kFrame - 1e-9));
    Frames(frames - 1);
    EXPECT_TRUE(sfx_->IsPlaying()) << c.seconds;
    EXPECT_NEAR(sfx_->Time(), (frames - 1) * kFrame, 1e-4) << c.seconds;
    // Two frames, from one before the end to one past it. The end frame itself is not checked, as
    // rounding could put it on either side.
    Frames(2);
    EXPECT_FALSE(sfx_->IsPlaying()) << c.seconds;
    EXPECT_EQ(sfx_->Time(), 0.0f);
    EXPECT_EQ(audio_->PlayingCount(), 0);
  }
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
  Load();
  sfx_->SetClip(&loopClip_);
  sfx_->SetLoop(true);
  sfx_->Play();
  Frames(150);  // two and a half times round
  EXPECT_TRUE(sfx_->IsPlaying());
  EXPECT_NEAR(sfx_->Time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, TimeFollowsRealTimeWhenTheGameIsFrozen) {
  Load();
  ctx_.GetTime().SetTimeScale(0.0f);
  sfx_->SetClip(&shortClip_);
  sfx_->Play();
  Frames(15);
  EXPECT_EQ(ctx_.GetTime().GameTime(), 0.0);
  EXPECT_NEAR(sfx_->Time(), 0.25, 1e-4);
  // 31 frames in all, about 0.517 s, which is past the clip's 0.5 s although game time has not
  // moved.
  Frames(16);
  EXPECT_FALSE(sfx_->IsPlaying());
}

// Starts its source from inside a frame, as game code does.
class PlayFromUpdate : public Component {
public:
  AudioSource* source = nullptr;
  bool armed = false;
  void Update() override {
    if (armed) source->Play();
    // Disarmed after one start; otherwise each frame would play the sound afresh and its position
    // would stay at 0.
    armed = false;
  }
};

TEST_F(AudioSourceTest, PositionCountsFromTheFrameAfterTheStart) {
  // What the device has played of a sound by the next frame is that frame's time; the frame
  // that started it is already over.
  Load();
  sfx_->SetClip(&shortClip_);
  auto& starter = sfx_->GetGameObject().AddComponent<PlayFromUpdate>();
  starter.source = sfx_;
  starter.armed = true;
  Frames(1);
  ASSERT_TRUE(sfx_->IsPlaying());
  EXPECT_EQ(sfx_->Time(), 0.0f);
  Frames(1);
  EXPECT_NEAR(sfx_->Time(), kFrame, 1e-6);

  sfx_->Stop();
  sfx_->Play();  // between frames: the next frame is its first
  Frames(1);
  EXPECT_NEAR(sfx_->Time(), kFrame, 1e-6);
}

TEST_F(AudioSourceTest, SetTimeRoundTrips) {
  struct Case {
    bool loop;
    float set;
    float expected;
  };
  // On the 1 s clip a loop wraps, so 2.25 becomes 0.25, while a one-shot is held between 0 and the
  // length: 7 becomes 1 and -1 becomes 0.
  for (Case c : {Case{false, 0.3f, 0.3f}, Case{true, 0.3f, 0.3f}, Case{true, 2.25f, 0.25f}, Case{false, 7.0f, 1.0f},
                 Case{false, -1.0f, 0.0f}}) {
    Load();
    sfx_->SetClip(&loopClip_);
    sfx_->SetLoop(c.loop);
    sfx_->Play();
    // Moves the position to 0.05 s first, so SetTime is seen to replace it rather than to be the
    // first value set.
    Frames(3);
    sfx_->SetTime(c.set);
    EXPECT_NEAR(sfx_->Time(), c.expected, 1e-5) << c.loop << " " << c.set;
    Frames(1);
    // A one-shot set to its end still reports 1.0 until the next frame, which stops it.
    if (c.expected < 1.0f) {
      EXPECT_TRUE(sfx_->IsPlaying());
      EXPECT_NEAR(sfx_->Time(), c.expected + kFrame, 1e-5) << c.loop << " " << c.set;
    } else {
      EXPECT_FALSE(sfx_->IsPlaying()) << "set to its end, a one-shot is over";
    }
  }
}

TEST_F(AudioSourceTest, PlayAgainStartsOver) {
  Load();
  sfx_->SetClip(&shortClip_);
  sfx_->Play();
  Frames(10);
  sfx_->Play();
  EXPECT_EQ(sfx_->Time(), 0.0f);
  EXPECT_EQ(audio_->PlayingCount(), 1);
  // 29 frames after the restart is about 0.483 s, still inside the clip. Counted from the first
  // Play it would be 39 frames, or 0.65 s, and the sound would be over.
  Frames(29);
  EXPECT_TRUE(sfx_->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAHiddenObjectDoesNothing) {
  Load();
  speaker_->SetClip(&shortClip_);
  sfx_->SetClip(&shortClip_);
  group_->SetActive(false);                       // the speaker is hidden through its parent
  sfx_->GetGameObject().SetActive(false);         // the sfx object itself
  speaker_->Play();
  sfx_->Play();
  EXPECT_FALSE(speaker_->IsPlaying());
  EXPECT_FALSE(sfx_->IsPlaying());
  EXPECT_EQ(audio_->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, HidingStopsAndShowingDoesNotRestart) {
  Load();
  speaker_->SetClip(&loopClip_);
  speaker_->SetLoop(true);
  speaker_->Play();
  Frames(10);
  group_->SetActive(false);
  EXPECT_FALSE(speaker_->IsPlaying());
  EXPECT_EQ(speaker_->Time(), 0.0f);
  EXPECT_EQ(audio_->PlayingCount(), 0);
  group_->SetActive(true);
  // Runs a frame so that a restart put off until the next update would show as well.
  Frames(1);
  EXPECT_FALSE(speaker_->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheRoomAndAgainOnEveryShow) {
  // Has to be set before Load(), because the room builder is what calls it.
  configure_ = [this](AudioSource& s) {
    s.SetClip(&loopClip_);
    s.SetLoop(true);
    s.SetPlayOnAwake(true);
  };
  Load();
  EXPECT_TRUE(speaker_->IsPlaying());
  Frames(30);
  EXPECT_NEAR(speaker_->Time(), 0.5, 1e-4);
  group_->SetActive(false);
  EXPECT_FALSE(speaker_->IsPlaying());
  // Frames pass while hidden, so the position of 0 below means a new start and not a resume from
  // 0.5 s.
  Frames(5);
  group_->SetActive(true);  // the music group comes back on and starts over by itself
  EXPECT_TRUE(speaker_->IsPlaying());
  EXPECT_EQ(speaker_->Time(), 0.0f);
  Frames(6);
  EXPECT_NEAR(speaker_->Time(), 0.1, 1e-4);
}

TEST_F(AudioSourceTest, DestroyingTheObjectStopsItsSource) {
  Load();
  sfx_->SetClip(&loopClip_);
  sfx_->Play();
  engine_.CurrentRoom()->Destroy(sfx_->GetGameObject());
  // The source stops at once, while the object can still be asked. After the next frame sfx_
  // points at nothing, so only the system is questioned.
  EXPECT_FALSE(sfx_->IsPlaying());
  Frames(1);  // the object is gone now
  EXPECT_EQ(audio_->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, LeavingTheRoomStopsEverySourceOfIt) {
  Load();
  speaker_->SetClip(&loopClip_);
  sfx_->SetClip(&shortClip_);
  speaker_->Play();
  sfx_->Play();
  ASSERT_EQ(audio_->PlayingCount(), 2);
  // The change of room happens in the following frame. From then on speaker_ and sfx_ belong to a
  // room that is gone and must not be used.
  engine_.Rooms().Load(1);
  Frames(1);
  EXPECT_EQ(engine_.CurrentRoom()->Index(), 1);
  EXPECT_EQ(audio_->PlayingCount(), 0);
  Frames(60);  // nothing of the old room is touched any more
  EXPECT_EQ(audio_->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStops) {
  Load();
  sfx_->SetClip(&shortClip_);
  sfx_->Play();
  sfx_->SetClip(&loopClip_);
  EXPECT_FALSE(sfx_->IsPlaying());
  EXPECT_EQ(audio_->PlayingCount(), 0);
}

TEST_F(AudioSourceTest, LoopCanBeTurnedOffWhilePlaying) {
  Load();
  sfx_->SetClip(&loopClip_);
  sfx_->SetLoop(true);
  sfx_->Play();
  // 1.5 s, half way through the second pass. With looping off, 29 more frames reach about 0.983 s
  // of that pass and the next two go beyond its end.
  Frames(90);
  EXPECT_TRUE(sfx_->IsPlaying());
  sfx_->SetLoop(false);  // it now ends at the end of this pass
  Frames(29);
  EXPECT_TRUE(sfx_->IsPlaying());
  Frames(2);
  EXPECT_FALSE(sfx_->IsPlaying());
}

TEST_F(AudioSourceTest, PausedSystemHoldsEveryPosition) {
  Load();
  sfx_->SetClip(&shortClip_);
  sfx_->Play();
  Frames(6);
  audio_->SetPaused(true);
  // A full second, twice the clip's length: were time still counted, the sound would have ended.
  Frames(60);
  EXPECT_TRUE(sfx_->IsPlaying());
  EXPECT_NEAR(sfx_->Time(), 0.1, 1e-4);
  audio_->SetPaused(false);
  Frames(6);
  EXPECT_NEAR(sfx_->Time(), 0.2, 1e-4);
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemNothingPlays) {
  Load();
  // Removed after the room is built, so the source has to find out at Play() that there is no
  // system any more.
  audio_.reset();
  sfx_->SetClip(&shortClip_);
  sfx_->Play();
  EXPECT_FALSE(sfx_->IsPlaying());
}

TEST_F(AudioSourceTest, SystemGoingFirstLeavesSourcesStopped) {
  Load();
  sfx_->SetClip(&loopClip_);
  sfx_->Play();
  audio_.reset();
  EXPECT_FALSE(sfx_->IsPlaying());
  Frames(2);
  engine_.UnloadRoom();  // the source dies after its system without touching it
}

}  // namespace
