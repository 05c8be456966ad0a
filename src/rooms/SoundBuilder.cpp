/*
 * Creates one SoundControl object with a music group and an effects group below it, and fills its
 * fields with the sources and clips. A source with one fixed sound gets its clip here. A source
 * created with a null clip starts empty, and the clips to choose from are stored in fields of
 * their own. At the end the game manager gets the finished control.
 */
#include "rooms/SoundBuilder.h"

#include <tuple>

#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Room.h"
#include "rooms/RoomAssets.h"
#include "scratch/SoundControl.h"

namespace {

// Adds a child object with an audio source to the group; name is the object's name and clip the
// asset's. A null clip skips the lookup and leaves the source empty.
AudioSource& Source(Room& room, GameObject& group, const char* name, const char* clip) {
  AudioSource& a = room.CreateObject(name, &group).AddComponent<AudioSource>();
  if (clip) a.SetClip(RoomAssets::Clip(room, clip));
  return a;
}

}  // namespace

SoundControl& SoundBuilder::Build(Room& room, GameManager& gm) {
  auto clip = [&room](const char* name) { return RoomAssets::Clip(room, name); };
  GameObject& obj = room.CreateObject("SoundControl");
  SoundControl& sound = obj.AddComponent<SoundControl>();
  GameObject& bgm = room.CreateObject("_BGM", &obj);
  GameObject& sfx = room.CreateObject("_SFX", &obj);
  sound._BGM = &bgm;
  sound._SFX = &sfx;
  // Each tuple holds the address of a field, the object name and the clip name, so the loop can
  // write the new source back through the pointer.
  for (auto [field, name, music] : {std::tuple{&sound._Ads_BGM, "_Ads_BGM", "BGM"},
                                    std::tuple{&sound._Ads_BGMFEVER, "_Ads_BGMFEVER", "BGMFever"}}) {
    AudioSource& a = Source(room, bgm, name, music);
    a.SetLoop(true);
    a.SetPlayOnAwake(true);
    *field = &a;
  }
  // The fever track has the same play-on-awake setting as the ordinary music, so its object is
  // switched off to keep the two from starting together.
  sound._Ads_BGMFEVER->GetGameObject().SetActive(false);
  sound._Ads_Scratch = &Source(room, sfx, "_Ads_Scratch", nullptr);
  sound._Arr_ScratchClip = {clip("Scratch_0"), clip("Scratch_1")};
  sound._Arr_CatScratchClip = {clip("CatScratch_0"), clip("CatScratch_1")};
  sound._Ads_FirstPrize = &Source(room, sfx, "_Ads_FirstPrize", "FirstPrize");
  sound._Ads_CatSFX = &Source(room, sfx, "_Ads_CatSFX", nullptr);
  sound._Arr_CatSFXClip = {clip("CatSFX_0"), clip("CatSFX_1"), clip("CatSFX_2")};
  sound._Ads_Stamp = &Source(room, sfx, "_Ads_Stamp", "Stamp");
  sound._Ads_CoinGet = &Source(room, sfx, "_Ads_CoinGet", "CoinGet");
  // This is the one effect source that loops, so whatever starts it must also stop it.
  sound._Ads_CoinGet->SetLoop(true);
  sound._Ads_CoinAppear = &Source(room, sfx, "_Ads_CoinAppear", "CoinAppear");
  sound._Ads_Gem = &Source(room, sfx, "_Ads_Gem", nullptr);
  sound._AudioClip_GemGet = clip("GemGet");
  sound._AudioClip_GemAppear = clip("GemAppear");
  sound._Ads_ButtonSFX = &Source(room, sfx, "_Ads_ButtonSFX", nullptr);
  sound._AudioClip_BtnOK = clip("BtnOK");
  sound._AudioClip_BtnClassUp = clip("BtnClassUp");
  sound._AudioClip_BtnPurchase = clip("BtnPurchase");
  sound._Ads_Success = &Source(room, sfx, "_Ads_Success", nullptr);
  sound._AudioClip_Success = clip("Success");
  sound._AudioClip_ChangeSpoon = clip("ChangeSpoon");
  sound._Ads_Spin = &Source(room, sfx, "_Ads_Spin", "Spin");
  sound._Ads_Rabbit = &Source(room, sfx, "_Ads_Rabbit", "Rabbit");
  gm._SoundControl = &sound;
  return sound;
}
