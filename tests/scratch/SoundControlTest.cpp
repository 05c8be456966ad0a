/*
 * Checks which clip each request to a SoundControl puts on which audio source, and when a request
 * is dropped, restarted or cut short. The fixture wires one music group and one effects group with
 * generated clips; tests call the Play methods, step simulated frames and read the sources' clip,
 * position and playing state. Several requests share a source, so a later one can replace what an
 * earlier one started. State kept between calls decides the outcome: the scratch turn, the coin
 * and gem counts, and which music track is selected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "scratch/SoundControl.h"
#include "PresentationScene.h"

namespace {

// A clip of constant samples whose length is all that matters to the tests. Rounding keeps a
// product that falls just under a whole number of frames from losing one.
AudioClip Clip(const char* name, double seconds, bool loops = false) {
  const auto frames = static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate));
  return AudioClip(name, 1, std::vector<float>(frames, 0.1f), loops);
}

// The sound player as a room holds it: music and effects as two groups of sources.
class SoundControlTest : public PresentationScene {
protected:
  // Sources given no clip here get theirs from the Play call, as they serve more than one sound or
  // a choice of sounds. The others keep the one clip they are wired with.
  void SetUp() override {
    Load([this](Room& room) {
      GameObject& obj = room.CreateObject("SoundControl");
      sc = &obj.AddComponent<SoundControl>();
      sc->_BGM = &room.CreateObject("_BGM", &obj);
      sc->_SFX = &room.CreateObject("_SFX", &obj);
      auto source = [&](const char* name, GameObject* group, const AudioClip* clip) {
        AudioSource& s = room.CreateObject(name, group).AddComponent<AudioSource>();
        s.SetClip(clip);
        return &s;
      };
      sc->_Ads_BGM = source("_Ads_BGM", sc->_BGM, &bgm_);
      sc->_Ads_BGM->SetLoop(true);
      sc->_Ads_BGMFEVER = source("_Ads_BGMFEVER", sc->_BGM, &fever_);
      sc->_Ads_BGMFEVER->SetLoop(true);
      // The fever track starts with its own object inactive; that object's active state is what
      // the tests read as the track being selected.
      sc->_Ads_BGMFEVER->GetGameObject().SetActive(false);
      sc->_Ads_Scratch = source("_Ads_Scratch", sc->_SFX, nullptr);
      sc->_Arr_ScratchClip = {&scratch0_, &scratch1_};
      sc->_Arr_CatScratchClip = {&cat0_, &cat1_};
      sc->_Ads_FirstPrize = source("_Ads_FirstPrize", sc->_SFX, &fanfare_);
      sc->_Ads_Stamp = source("_Ads_Stamp", sc->_SFX, &stamp_);
      sc->_Ads_ButtonSFX = source("_Ads_ButtonSFX", sc->_SFX, nullptr);
      sc->_AudioClip_BtnOK = &ok_;
      sc->_Ads_CoinGet = source("_Ads_CoinGet", sc->_SFX, &coinGet_);
      sc->_Ads_CoinGet->SetLoop(true);
      sc->_Ads_CoinAppear = source("_Ads_CoinAppear", sc->_SFX, &coinAppear_);
      sc->_Ads_Gem = source("_Ads_Gem", sc->_SFX, nullptr);
      sc->_AudioClip_GemGet = &gemGet_;
      sc->_AudioClip_GemAppear = &gemAppear_;
      sc->_Ads_Spin = source("_Ads_Spin", sc->_SFX, &spin_);
      sc->_Ads_CatSFX = source("_Ads_CatSFX", sc->_SFX, nullptr);
      sc->_Arr_CatSFXClip = {&meow0_, &meow1_, &meow2_};
      sc->_Ads_Success = source("_Ads_Success", sc->_SFX, nullptr);
      sc->_AudioClip_Success = &success_;
      sc->_AudioClip_ChangeSpoon = &spoon_;
      sc->_Ads_Rabbit = source("_Ads_Rabbit", sc->_SFX, &rabbit_);
    });
  }
  const AudioClip* ScratchClip() const { return sc->_Ads_Scratch->Clip(); }
  // Frames until the scratch source has played out.
  void LetTheScratchEnd() {
    // The guard keeps a source that never stops from hanging the test. The assertion after it
    // leaves only this helper, so a failure is reported while the calling test runs on.
    for (int guard = 0; sc->_Ads_Scratch->IsPlaying() && guard < 100; ++guard) Frames(1);
    ASSERT_FALSE(sc->_Ads_Scratch->IsPlaying());
  }

  AudioClip bgm_ = Clip("BGM", 4.0, true);
  AudioClip fever_ = Clip("BGMFever", 4.0, true);
  AudioClip scratch0_ = Clip("Scratch_0", 0.25);
  AudioClip scratch1_ = Clip("Scratch_1", 0.25);
  // Half a second is eight default test frames, long enough for a second cat scratch to arrive
  // while the first still sounds.
  AudioClip cat0_ = Clip("CatScratch_0", 0.5);
  AudioClip cat1_ = Clip("CatScratch_1", 0.5);
  AudioClip fanfare_ = Clip("FirstPrize", 1.0);
  AudioClip stamp_ = Clip("Stamp", 0.25);
  AudioClip ok_ = Clip("BtnOK", 0.125);
  // Long enough that a restart within the tests would show as a play position back at 0.
  AudioClip coinGet_ = Clip("CoinGet", 8.0, true);
  AudioClip coinAppear_ = Clip("CoinAppear", 0.25);
  // Outlasts the lockout by far, so a position of 0 in the gem test means a restart and not a clip
  // that had run out.
  AudioClip gemGet_ = Clip("GemGet", 4.0);
  AudioClip gemAppear_ = Clip("GemAppear", 0.5);
  // Longer than the three-second mark, which leaves two seconds to play after the jump.
  AudioClip spin_ = Clip("Spin", 5.0);
  AudioClip meow0_ = Clip("CatSFX_0", 0.5), meow1_ = Clip("CatSFX_1", 0.5), meow2_ = Clip("CatSFX_2", 0.5);
  AudioClip success_ = Clip("Success", 0.75);
  AudioClip spoon_ = Clip("ChangeSpoon", 0.75);
  AudioClip rabbit_ = Clip("Rabbit", 0.25);
  SoundControl* sc = nullptr;
};

// One flag picks the clip for both kinds of scratch and flips with each one that plays. It starts
// false for clip 0; after three scratches it is true, so the cat gets cat1_ and flips it back, and
// the next scratch gets scratch0_.
TEST_F(SoundControlTest, ScratchTakesAlternateAndACatScratchKeepsTheTurn) {
  EXPECT_FALSE(sc->GetScratchFlag());
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch0_);
  EXPECT_TRUE(sc->_Ads_Scratch->IsPlaying());
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch1_);
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch0_);
  // A cat scratch is dropped while the shared source is still playing, so the source has to fall
  // silent first.
  LetTheScratchEnd();
  // The cat's claws take the next turn, and the fingernail the one after.
  sc->PlayCatScratchSFX();
  EXPECT_EQ(ScratchClip(), &cat1_);
  LetTheScratchEnd();
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch0_);
}

TEST_F(SoundControlTest, AScratchRestartsTheSourceThatIsStillPlaying) {
  sc->PlayScratchSFX();
  // Two frames are an eighth of a second, half of the clip, so the source is still sounding when
  // the second scratch comes.
  Frames(2);
  ASSERT_GT(sc->_Ads_Scratch->Time(), 0.0f);
  sc->PlayScratchSFX();
  EXPECT_TRUE(sc->_Ads_Scratch->IsPlaying());
  EXPECT_EQ(sc->_Ads_Scratch->Time(), 0.0f);
}

TEST_F(SoundControlTest, ACatScratchWhileTheLastOneSoundsIsSilent) {
  sc->PlayCatScratchSFX();
  EXPECT_EQ(ScratchClip(), &cat0_);
  Frames(2);
  const float at = sc->_Ads_Scratch->Time();
  sc->PlayCatScratchSFX();
  EXPECT_EQ(ScratchClip(), &cat0_);
  EXPECT_EQ(sc->_Ads_Scratch->Time(), at);  // not restarted
  // The first cat scratch turned the flag from false to true. Had the dropped one passed the turn
  // as well, it would read false again.
  EXPECT_TRUE(sc->GetScratchFlag());        // and the turn did not pass
  LetTheScratchEnd();
  sc->PlayCatScratchSFX();
  EXPECT_EQ(ScratchClip(), &cat1_);
  EXPECT_TRUE(sc->_Ads_Scratch->IsPlaying());
}

TEST_F(SoundControlTest, WithEffectsOffNothingPlaysAndTheTurnStays) {
  // From here each of the fourteen effect requests must leave its source, the scratch turn and
  // both counts untouched. A count raised by a silent request would hold back real sounds once
  // effects return.
  sc->SetOn_SFX(false);
  EXPECT_FALSE(sc->_SFX->ActiveSelf());
  sc->PlayScratchSFX();
  sc->PlayCatScratchSFX();
  sc->PlayeFirstPrizeSFX();
  sc->PlayStampSFX();
  sc->PlayButtonSFX_OK();
  sc->PlayCoinGetSFX();
  sc->PlayCoinAppearSFX();
  sc->PlayGemGetSFX();
  sc->PlayGemAppearSFX();
  sc->PlaySpinSFX();
  sc->PlayCatSFX();
  sc->PlaySuccessSFX();
  sc->PlayChaneSpoonSFX();
  sc->PlayRabbitSFX();
  // Gives the per-frame work a chance to start something late before the state is read.
  Frames(2);
  EXPECT_FALSE(sc->GetScratchFlag());
  EXPECT_EQ(sc->GetCoinGetCount(), 0);
  EXPECT_EQ(sc->GetGemGetCount(), 0);
  // All eleven effect sources of the fixture; fourteen requests reach them because the scratch,
  // gem and success sources serve two each.
  for (AudioSource* s : {sc->_Ads_Scratch, sc->_Ads_FirstPrize, sc->_Ads_Stamp, sc->_Ads_ButtonSFX, sc->_Ads_CoinGet,
                         sc->_Ads_CoinAppear, sc->_Ads_Gem, sc->_Ads_Spin, sc->_Ads_CatSFX, sc->_Ads_Success,
                         sc->_Ads_Rabbit})
    EXPECT_FALSE(s->IsPlaying()) << s->GetGameObject().Name();
  sc->SetOn_SFX(true);
  // Clip 0 shows that neither scratch made while effects were off used up a turn.
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch0_);
}

TEST_F(SoundControlTest, OneShotEffectsPlayTheirClip) {
  sc->PlayeFirstPrizeSFX();
  EXPECT_TRUE(sc->_Ads_FirstPrize->IsPlaying());
  sc->PlayStampSFX();
  EXPECT_TRUE(sc->_Ads_Stamp->IsPlaying());
  // This source was wired without a clip, so the call has to assign one before it plays.
  sc->PlayButtonSFX_OK();
  EXPECT_TRUE(sc->_Ads_ButtonSFX->IsPlaying());
  EXPECT_EQ(sc->_Ads_ButtonSFX->Clip(), &ok_);
}

TEST_F(SoundControlTest, FeverMusicTakesOverAndHandsBack) {
  sc->PlayBGM();
  EXPECT_TRUE(sc->_Ads_BGM->IsPlaying());
  // Selecting a track does both halves of the change: the other track stops and the fever object
  // is switched on, or off again by PlayBGM.
  sc->PlayFeverBGM();
  EXPECT_FALSE(sc->_Ads_BGM->IsPlaying());
  EXPECT_TRUE(sc->_Ads_BGMFEVER->GetGameObject().ActiveSelf());
  EXPECT_TRUE(sc->_Ads_BGMFEVER->IsPlaying());
  sc->PlayBGM();
  EXPECT_TRUE(sc->_Ads_BGM->IsPlaying());
  EXPECT_FALSE(sc->_Ads_BGMFEVER->GetGameObject().ActiveSelf());
  EXPECT_FALSE(sc->_Ads_BGMFEVER->IsPlaying());
}

TEST_F(SoundControlTest, WithMusicOffTheTrackIsStillSelected) {
  sc->SetOn_BGM(false);
  EXPECT_FALSE(sc->_BGM->ActiveSelf());
  // Selection and sound are separate: the fever object becomes active inside a group that is off,
  // so the choice is remembered although nothing can be heard.
  sc->PlayFeverBGM();
  EXPECT_TRUE(sc->_Ads_BGMFEVER->GetGameObject().ActiveSelf());
  EXPECT_FALSE(sc->_Ads_BGMFEVER->IsPlaying());
  sc->PlayBGM();
  EXPECT_FALSE(sc->_Ads_BGMFEVER->GetGameObject().ActiveSelf());
  EXPECT_FALSE(sc->_Ads_BGM->IsPlaying());
  sc->SetOn_BGM(true);
  EXPECT_TRUE(sc->_BGM->ActiveSelf());
}

TEST_F(SoundControlTest, OneClinkIsHeldWhileCoinsArriveAndCutThirtyFramesAfterTheLast) {
  // Coins every frame for two seconds of 60 frames.
  float last = -1.0f;
  // Two seconds of coins and the half second that follows stay well under the clip's eight
  // seconds. The loop never wraps, and a position that falls back can only mean a restart.
  for (int frame = 0; frame < 120; ++frame) {
    sc->PlayCoinGetSFX();
    Frames(1, 1.0 / 60);
    ASSERT_TRUE(sc->_Ads_CoinGet->IsPlaying()) << "frame " << frame;
    // Never started again: the position only moves on.
    ASSERT_GT(sc->_Ads_CoinGet->Time(), last) << "restarted at frame " << frame;
    last = sc->_Ads_CoinGet->Time();
  }
  // The last coin came in the last of those frames; the clink is cut in the 30th frame after it.
  for (int frame = 1; frame < SoundControl::kCoinGetFrames; ++frame) {
    // The frame stepped inside the last round above belongs to the coin itself. These 29 must
    // leave the clink sounding, and the one after the loop cuts it.
    Frames(1, 1.0 / 60);
    ASSERT_TRUE(sc->_Ads_CoinGet->IsPlaying()) << "cut " << frame << " frames after the last coin";
  }
  Frames(1, 1.0 / 60);
  EXPECT_FALSE(sc->_Ads_CoinGet->IsPlaying());
  EXPECT_EQ(sc->GetCoinGetCount(), 0);
  // The next coin starts the clink from its beginning.
  sc->PlayCoinGetSFX();
  EXPECT_TRUE(sc->_Ads_CoinGet->IsPlaying());
  EXPECT_EQ(sc->_Ads_CoinGet->Time(), 0.0f);
}

TEST_F(SoundControlTest, EffectsSwitchedOffInMidClinkLeaveLaterCoinsAudible) {
  sc->PlayCoinGetSFX();
  Frames(3);
  sc->SetOn_SFX(false);
  Frames(1);
  EXPECT_FALSE(sc->_Ads_CoinGet->IsPlaying());
  sc->SetOn_SFX(true);
  // More frames than a clink is held for, so a count that is still running has time to reach zero.
  // Only one that stopped with the switch would survive to mute the next coin.
  Frames(40);
  sc->PlayCoinGetSFX();
  EXPECT_TRUE(sc->_Ads_CoinGet->IsPlaying()) << "a count left over from the switch keeps the clink silent";
}

TEST_F(SoundControlTest, TheGemChimeIsLockedForTenStepsAfterItSounds) {
  sc->PlayGemGetSFX();
  EXPECT_TRUE(sc->_Ads_Gem->IsPlaying());
  EXPECT_EQ(sc->_Ads_Gem->Clip(), &gemGet_);
  // Two requests five frames apart play once.
  Frames(5);
  // The position is noted after five frames; an unchanged value right after the request shows it
  // was dropped.
  const float at = sc->_Ads_Gem->Time();
  sc->PlayGemGetSFX();
  EXPECT_EQ(sc->_Ads_Gem->Time(), at);
  // The request of this frame counted as the lockout's first step; nine more frames free it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Each round begins five frames after a chime, so this makes eight and the request is still
    // refused. One more frame makes nine, the count is zero and the chime restarts. Refused
    // requests do not lengthen the lockout, or the ninth frame would not free it.
    Frames(3);  // eight frames since the chime
    ASSERT_GT(sc->GetGemGetCount(), 0);
    sc->PlayGemGetSFX();
    EXPECT_GT(sc->_Ads_Gem->Time(), 0.0f) << "dropped";
    Frames(1);
    EXPECT_EQ(sc->GetGemGetCount(), 0);
    sc->PlayGemGetSFX();
    EXPECT_EQ(sc->_Ads_Gem->Time(), 0.0f) << "played again";
    Frames(5);
  }
}

TEST_F(SoundControlTest, AGemLandingTakesTheGemSourceWithItsOwnClip) {
  sc->PlayGemAppearSFX();
  EXPECT_TRUE(sc->_Ads_Gem->IsPlaying());
  EXPECT_EQ(sc->_Ads_Gem->Clip(), &gemAppear_);
  // The landing sound uses the gem source but starts no lockout, so the chime that follows takes
  // the source over at once.
  EXPECT_EQ(sc->GetGemGetCount(), 0);
  sc->PlayGemGetSFX();
  EXPECT_EQ(sc->_Ads_Gem->Clip(), &gemGet_);
}

TEST_F(SoundControlTest, ASecondSpinJumpsToItsThreeSecondMark) {
  sc->PlaySpinSFX();
  EXPECT_EQ(sc->_Ads_Spin->Time(), 0.0f);
  Frames(4);  // a quarter of a second in
  sc->PlaySpinSFX();
  EXPECT_TRUE(sc->_Ads_Spin->IsPlaying());
  // The spin was only a quarter of a second in, so the jump goes to a fixed mark and does not
  // depend on how far it had played.
  EXPECT_FLOAT_EQ(sc->_Ads_Spin->Time(), SoundControl::kSpinJump);
  // Once it has played out, a spin starts from the beginning again.
  for (int guard = 0; sc->_Ads_Spin->IsPlaying() && guard < 200; ++guard) Frames(1);
  sc->PlaySpinSFX();
  EXPECT_EQ(sc->_Ads_Spin->Time(), 0.0f);
}

TEST_F(SoundControlTest, TheCatSpeaksWithEachOfItsVoices) {
  std::vector<const AudioClip*> heard;
  // No frame is stepped between calls, so each one replaces a voice that is still sounding. Sixty
  // calls make it very unlikely that an even random choice among three clips would miss one.
  for (int i = 0; i < 60; ++i) {
    sc->PlayCatSFX();
    EXPECT_TRUE(sc->_Ads_CatSFX->IsPlaying());
    if (std::find(heard.begin(), heard.end(), sc->_Ads_CatSFX->Clip()) == heard.end())
      heard.push_back(sc->_Ads_CatSFX->Clip());
  }
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SoundControlTest, SuccessAndTheNewClassShareOneSource) {
  sc->PlaySuccessSFX();
  EXPECT_EQ(sc->_Ads_Success->Clip(), &success_);
  EXPECT_TRUE(sc->_Ads_Success->IsPlaying());
  // The success sound has not ended yet; the second request swaps the clip on the same source and
  // plays it from there, so the two are not heard together.
  sc->PlayChaneSpoonSFX();
  EXPECT_EQ(sc->_Ads_Success->Clip(), &spoon_);
  EXPECT_TRUE(sc->_Ads_Success->IsPlaying());
  sc->PlayRabbitSFX();
  EXPECT_TRUE(sc->_Ads_Rabbit->IsPlaying());
  sc->PlayCoinAppearSFX();
  EXPECT_TRUE(sc->_Ads_CoinAppear->IsPlaying());
}

// Music sources start by themselves when their group comes back on, as the room's are made.
TEST_F(SoundControlTest, MusicSwitchedBackOnPlaysOnlyTheSelectedTrack) {
  // Set only after the room is loaded, so neither track has started by itself before the test
  // begins.
  sc->_Ads_BGM->SetPlayOnAwake(true);
  sc->_Ads_BGMFEVER->SetPlayOnAwake(true);
  sc->SetOn_BGM(false);
  sc->PlayFeverBGM();
  // Reactivating the group would start any active source that plays on awake. The track chosen
  // while music was off must be the only one heard, and the second half checks the same for the
  // normal track.
  sc->SetOn_BGM(true);
  EXPECT_TRUE(sc->_Ads_BGMFEVER->IsPlaying());
  EXPECT_FALSE(sc->_Ads_BGM->IsPlaying()) << "the two tunes play over each other";
  sc->SetOn_BGM(false);
  sc->PlayBGM();
  sc->SetOn_BGM(true);
  EXPECT_TRUE(sc->_Ads_BGM->IsPlaying());
  EXPECT_FALSE(sc->_Ads_BGMFEVER->IsPlaying());
}

}  // namespace
