/*
 * Carries one rewarded video at a time from the asking feature to its payout. ShowAd records the
 * reward index and hands the ad service a callback; Update feeds the service time until
 * HandleShowResult pays or passes on the failure and clears the index. An index of -1 means no
 * request is pending, and waiting_ tells the destructor whether a video has to be called off.
 */
#include "events/ADControl.h"

#include <random>

#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "events/Roulette.h"
#include "events/PopUpView_LuckyCat.h"
#include "persistence/Clock.h"
#include "persistence/PopUpVIew_OffLineIncome.h"
#include "persistence/SocialControl.h"
#include "persistence/TimeManager.h"
#include "platform/io/BuildSettings.h"
#include "platform/net/Network.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DeviceClock.h"
#include "presentation/NoticeView.h"

namespace {
constexpr int kFreeCoin = 1;
constexpr int kLuckyCat = 2;
constexpr int kOffLine = 3;
constexpr int kGemEvent = 4;
constexpr int kRoulette = 5;
constexpr int kNoNetworkNotice = 0;
}  // namespace

ADControl* ADControl::Instance(Room& room) { return room.Instance<ADControl>(); }

RewardedAds* ADControl::Ads() const { return Context().Service<RewardedAds>(); }

ADControl::~ADControl() {
  // A room that goes while a video plays must not be called back into.
  if (waiting_)
    if (RewardedAds* ads = Ads()) ads->Abandon();
}

std::string ADControl::NewInstallId() const {
  // A generator of its own: drawing from the game's would shift every later draw of a seeded
  // run. A headless run takes its seed from the simulated clock so that it replays.
  Random ids;
  const DeviceClock* clock = Context().Clock();
  const uint64_t time = clock ? static_cast<uint64_t>(clock->UtcNow().time_since_epoch().count()) : 0;
  // Outside a headless run, 32 random bits are mixed into the upper half of the seed, so two
  // installs with the same clock reading can still get different identifiers.
  ids.Seed(Context().Headless() ? time : (static_cast<uint64_t>(std::random_device{}()) << 32) ^ time);
  return ids.NewGuid();
}

void ADControl::Start() {
  if (RewardedAds* ads = Ads()) {
    const BuildSettings* settings = Context().Service<BuildSettings>();
    ads->Initialize(settings ? settings->Text("adUnitId") : std::string(),
                    settings ? settings->Flag("adTestMode", true) : true);
  }
  PreferenceStore* prefs = Context().Prefs();
  // An identifier already stored is kept; a new one is flushed at once, so that a crash soon after
  // does not make the next start invent another.
  if (prefs && prefs->GetString(PrefKeys::Uuid, "").empty()) {
    prefs->SetString(PrefKeys::Uuid, NewInstallId());
    SaveManager::SaveImd(Context());
  }
  _Int_RewardIndex = -1;
}

void ADControl::Update() {
  if (!waiting_) return;
  if (RewardedAds* ads = Ads()) ads->Tick(GetTime().UnscaledDeltaTime());
}

void ADControl::ShowAd(int RewardIndex) {
  // Every ask is a good moment to put the progress in the cloud, even one that is turned away.
  SocialControl::Coroutine_SaveCloudWithSavedData(GetRoom());
  if (_Int_RewardIndex != -1) return;
  _Int_RewardIndex = RewardIndex;
  const Network* net = Context().Net();
  if (!net || !net->IsReachable()) {
    if (_NoticeView) _NoticeView->ShowNoticeViewWithIndex(kNoNetworkNotice);
    // Each refusal has to put the index back to -1, or the check at the top would turn away every
    // later ask.
    _Int_RewardIndex = -1;
    return;
  }
  RewardedAds* ads = Ads();
  if (!ads || !ads->IsReady(kPlacement)) {
    _Int_RewardIndex = -1;
    return;
  }
  // Set before Show, because a callback that ran inside Show would clear the flag, and setting it
  // afterwards would leave it stuck at true.
  waiting_ = true;
  ads->Show(kPlacement, [this](ShowResult result) { HandleShowResult(result); });
}

void ADControl::HandleShowResult(ShowResult result) {
  waiting_ = false;
  // Only the offline income and the lucky cat are told of an unfinished video; for the other
  // indexes the request just ends.
  if (result == ShowResult::Finished) {
    RewardForFinishAd();
  } else if (_Int_RewardIndex == kOffLine) {
    if (_OffLineIncome) _OffLineIncome->AdIsFinish(false);
  } else if (_Int_RewardIndex == kLuckyCat) {
    if (_LuckCat) _LuckCat->AdIsFinish(false);
  }
  // Cleared last, since the branches above still read the index; until then a ShowAd made during
  // the payout is turned away.
  _Int_RewardIndex = -1;
}

void ADControl::RewardForFinishAd() {
  switch (_Int_RewardIndex) {
    case kFreeCoin:
      _GameManager->GetADReward(kFreeCoin);
      _GameManager->_Clock->SaveAdTime();
      break;
    case kLuckyCat:
      if (_LuckCat) _LuckCat->AdIsFinish(true);
      break;
    case kOffLine:
      if (_OffLineIncome) _OffLineIncome->AdIsFinish(true);
      break;
    case kGemEvent:
      if (TimeManager* manager = TimeManager::Instance(GetRoom())) manager->RewardForGemEvent();
      break;
    case kRoulette:
      if (Roulette* roulette = Roulette::Instance(GetRoom())) roulette->ADReward();
      break;
    default:
      break;
  }
}
