#pragma once

#include <vector>

#include "platform/runtime/Component.h"

class AudioClip;
class AudioSource;
class GameObject;

// Owns every audio source of the room. Other code never touches audio directly: it calls one play
// operation per event. Music and effects are switched as two groups by showing or hiding their
// parent objects, so an effect whose group is off simply does not play.
//
// Four rules give the scratching its texture: the scratch takes alternate, the cat's claws never
// rake over themselves, the coin clink is held while coins keep arriving and cut 30 frames after
// the last one, and the gem chime is locked out for 10 frames after it sounds.
class SoundControl : public Component {
public:
  void Awake() override;

  // --- authored: groups, sources and clips ---
  GameObject* _BGM = nullptr;  // parent of the music sources; active = music on
  GameObject* _SFX = nullptr;  // parent of the effect sources; active = effects on
  AudioSource* _Ads_BGM = nullptr;
  AudioSource* _Ads_BGMFEVER = nullptr;  // its object is active only while the fever music is selected
  AudioSource* _Ads_Scratch = nullptr;   // scratch and cat-scratch takes
  std::vector<const AudioClip*> _Arr_ScratchClip;     // the two scratch takes
  std::vector<const AudioClip*> _Arr_CatScratchClip;  // the two cat-scratch takes
  AudioSource* _Ads_FirstPrize = nullptr;
  AudioSource* _Ads_CatSFX = nullptr;
  std::vector<const AudioClip*> _Arr_CatSFXClip;
  AudioSource* _Ads_Stamp = nullptr;
  AudioSource* _Ads_CoinGet = nullptr;
  AudioSource* _Ads_CoinAppear = nullptr;
  AudioSource* _Ads_Gem = nullptr;
  const AudioClip* _AudioClip_GemGet = nullptr;
  const AudioClip* _AudioClip_GemAppear = nullptr;
  AudioSource* _Ads_ButtonSFX = nullptr;
  const AudioClip* _AudioClip_BtnOK = nullptr;
  const AudioClip* _AudioClip_BtnClassUp = nullptr;
  const AudioClip* _AudioClip_BtnPurchase = nullptr;
  AudioSource* _Ads_Success = nullptr;
  const AudioClip* _AudioClip_Success = nullptr;
  const AudioClip* _AudioClip_ChangeSpoon = nullptr;
  AudioSource* _Ads_Spin = nullptr;
  AudioSource* _Ads_Rabbit = nullptr;

  // --- switching ---
  // Music group shown exactly when `value`; switched on, it plays the selected track only.
  void SetOn_BGM(bool value);
  // Effects group shown exactly when `value`.
  void SetOn_SFX(bool value);

  // --- music (neither tests whether music is on: the selection follows the objects) ---
  // Normal music from the start, then the fever source's object hidden.
  void PlayBGM();
  // Normal music stopped, the fever source's object shown and its music played from the start.
  void PlayFeverBGM();

  // --- effects: each does nothing while its source is not active ---
  // The next of the two takes (0, 1, 0, ...), restarting the source.
  void PlayScratchSFX();
  // As PlayScratchSFX with the cat takes, but silent while the previous take still sounds.
  void PlayCatScratchSFX();
  void PlayeFirstPrizeSFX();
  // One of the lucky cat's voices, picked at random.
  void PlayCatSFX();
  void PlayStampSFX();
  // A coin of a burst lands.
  void PlayCoinAppearSFX();
  // Coins reach the money bag: the first request starts the clink, later ones keep it going,
  // and it is cut kCoinGetFrames frames after the last request (or when effects go off).
  void PlayCoinGetSFX();
  // A gem of a burst lands.
  void PlayGemAppearSFX();
  // Gems reach the gem bag: plays, then drops every request for kGemGetFrames frames.
  void PlayGemGetSFX();
  void PlayButtonSFX_OK();
  // Ticket and part-time upgrades.
  void PlayButtonSFX_ClassUp();
  // Friend upgrades and class-ups, item purchases.
  void PlayButtonSFX_Purchase();
  // Something acquired or rewarded.
  void PlaySuccessSFX();
  // The class tier changed.
  void PlayChaneSpoonSFX();
  // The prize wheel: from the start, or, while it still sounds, on from its kSpinJump mark.
  void PlaySpinSFX();
  void PlayRabbitSFX();

  static constexpr int kCoinGetFrames = 30;
  static constexpr int kGemGetFrames = 10;
  static constexpr float kSpinJump = 3.0f;

  // Which take plays next (false: take 0); shared by scratch and cat scratch.
  bool GetScratchFlag() const { return _ScratchFlag; }
  // Frames the coin clink still runs; 0 or less when it is not held.
  int GetCoinGetCount() const { return _Int_CoinGetCount; }
  // Frames the gem chime stays locked; 0 or less when it may sound.
  int GetGemGetCount() const { return _Int_GemGetCount; }

private:
  Routine CoinGetCount();
  Routine GemGetCoun();
  // Plays the take `_ScratchFlag` picks out of `takes` on the scratch source and flips the flag.
  void PlayNextTake(const std::vector<const AudioClip*>& takes);

  bool _ScratchFlag = false;
  int _Int_CoinGetCount = 0;
  int _Int_GemGetCount = 0;
};
