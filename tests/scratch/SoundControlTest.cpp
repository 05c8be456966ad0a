#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "scratch/SoundControl.h"
#include "PresentationScene.h"

namespace {

AudioClip Clip(const char* name, double seconds, bool loops = false) {
  const auto frames = static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate));
  return AudioClip(name, 1, std::vector<float>(frames, 0.1f), loops);
}

// The sound player as a room holds it: music and effects as two groups of sources.
class SoundControlTest : public PresentationScene {
protected:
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
      sc->_Ads_BGMFEVER->GetGameObject().SetActive(false);
      sc->_Ads_Scratch = source("_Ads_Scratch", sc->_SFX, nullptr);
      sc->_Arr_ScratchClip = {&scratch0_, &scratch1_};
      sc->_Arr_CatScratchClip = {&cat0_, &cat1_};
      sc->_Ads_FirstPrize = source("_Ads_FirstPrize", sc->_SFX, &fanfare_);
      sc->_Ads_Stamp = source("_Ads_Stamp", sc->_SFX, &stamp_);
      sc->_Ads_ButtonSFX = source("_Ads_ButtonSFX", sc->_SFX, nullptr);
      sc->_AudioClip_BtnOK = &ok_;
    });
  }
  const AudioClip* ScratchClip() const { return sc->_Ads_Scratch->Clip(); }
  // Frames until the scratch source has played out.
  void LetTheScratchEnd() {
    for (int guard = 0; sc->_Ads_Scratch->IsPlaying() && guard < 100; ++guard) Frames(1);
    ASSERT_FALSE(sc->_Ads_Scratch->IsPlaying());
  }

  AudioClip bgm_ = Clip("BGM", 4.0, true);
  AudioClip fever_ = Clip("BGMFever", 4.0, true);
  AudioClip scratch0_ = Clip("Scratch_0", 0.25);
  AudioClip scratch1_ = Clip("Scratch_1", 0.25);
  AudioClip cat0_ = Clip("CatScratch_0", 0.5);
  AudioClip cat1_ = Clip("CatScratch_1", 0.5);
  AudioClip fanfare_ = Clip("FirstPrize", 1.0);
  AudioClip stamp_ = Clip("Stamp", 0.25);
  AudioClip ok_ = Clip("BtnOK", 0.125);
  SoundControl* sc = nullptr;
};

TEST_F(SoundControlTest, ScratchTakesAlternateAndACatScratchKeepsTheTurn) {
  EXPECT_FALSE(sc->GetScratchFlag());
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch0_);
  EXPECT_TRUE(sc->_Ads_Scratch->IsPlaying());
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch1_);
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch0_);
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
  EXPECT_TRUE(sc->GetScratchFlag());        // and the turn did not pass
  LetTheScratchEnd();
  sc->PlayCatScratchSFX();
  EXPECT_EQ(ScratchClip(), &cat1_);
  EXPECT_TRUE(sc->_Ads_Scratch->IsPlaying());
}

TEST_F(SoundControlTest, WithEffectsOffNothingPlaysAndTheTurnStays) {
  sc->SetOn_SFX(false);
  EXPECT_FALSE(sc->_SFX->ActiveSelf());
  sc->PlayScratchSFX();
  sc->PlayCatScratchSFX();
  sc->PlayeFirstPrizeSFX();
  sc->PlayStampSFX();
  sc->PlayButtonSFX_OK();
  EXPECT_FALSE(sc->GetScratchFlag());
  for (AudioSource* s : {sc->_Ads_Scratch, sc->_Ads_FirstPrize, sc->_Ads_Stamp, sc->_Ads_ButtonSFX})
    EXPECT_FALSE(s->IsPlaying()) << s->GetGameObject().Name();
  sc->SetOn_SFX(true);
  sc->PlayScratchSFX();
  EXPECT_EQ(ScratchClip(), &scratch0_);
}

TEST_F(SoundControlTest, OneShotEffectsPlayTheirClip) {
  sc->PlayeFirstPrizeSFX();
  EXPECT_TRUE(sc->_Ads_FirstPrize->IsPlaying());
  sc->PlayStampSFX();
  EXPECT_TRUE(sc->_Ads_Stamp->IsPlaying());
  sc->PlayButtonSFX_OK();
  EXPECT_TRUE(sc->_Ads_ButtonSFX->IsPlaying());
  EXPECT_EQ(sc->_Ads_ButtonSFX->Clip(), &ok_);
}

TEST_F(SoundControlTest, FeverMusicTakesOverAndHandsBack) {
  sc->PlayBGM();
  EXPECT_TRUE(sc->_Ads_BGM->IsPlaying());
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
  sc->PlayFeverBGM();
  EXPECT_TRUE(sc->_Ads_BGMFEVER->GetGameObject().ActiveSelf());
  EXPECT_FALSE(sc->_Ads_BGMFEVER->IsPlaying());
  sc->PlayBGM();
  EXPECT_FALSE(sc->_Ads_BGMFEVER->GetGameObject().ActiveSelf());
  EXPECT_FALSE(sc->_Ads_BGM->IsPlaying());
  sc->SetOn_BGM(true);
  EXPECT_TRUE(sc->_BGM->ActiveSelf());
}

}  // namespace
