/*
 * Fetches the server's time, keeps it as local date and time text, and runs the daily notice and
 * the gem gift. GetTime sends the request and waits, then ReadReply fills localDate and localTime
 * or leaves both at kUnusable. The notice and the gift share one pop-up, whose buttons call back
 * into this class. Accepting the notice or being paid a gift saves localDate, and TimeEvent
 * compares that saved date with the current one to decide on the notice.
 */
#include "persistence/TimeManager.h"

#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "events/ADControl.h"
#include "platform/net/Network.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/ServerTimeText.h"
#include "presentation/LanguageControl.h"
#include "presentation/PopControl.h"
#include "presentation/ToastControl.h"
#include "platform/runtime/GameObject.h"

namespace {
constexpr size_t kShortestReply = 10;
constexpr size_t kLongestReply = 50;
constexpr int kGemEventReward = 4;
constexpr int kGiftGems = 100;
constexpr int kGiftVideoGems = 200;

std::string Wording(Room& room, std::string_view key) {
  const LanguageControl* language = LanguageControl::Instance(room);
  return language ? language->getCurrentLanguageText(key) : std::string();
}
}  // namespace

TimeManager* TimeManager::Instance(Room& room) { return room.Instance<TimeManager>(); }

std::string TimeManager::UrlForHost(std::string_view host) {
  if (host.empty()) return {};
  return "https://" + std::string(host) + "/" + std::string(kPath);
}

Routine TimeManager::GetTime() {
  // The answer lands in a record of its own: if the room goes before the server answers, the
  // late answer finds the record, not a destroyed manager.
  auto pending = std::make_shared<Pending>();
  if (Network* net = Context().Net()) {
    net->Get(url, [pending](const HttpReply& reply) {
      if (!reply.ok) Log::Debug("server time: " + reply.error);
      // The wait in GetTime ends on `done`, so the body is put in place first.
      pending->body = reply.body;
      pending->done = true;
    });
  } else {
    pending->done = true;  // no network at all: as a request that brought nothing
  }
  // The wait holds a plain pointer: this routine's own reference keeps the record alive.
  const Pending* waiting = pending.get();
  co_await Until([waiting] { return waiting->done; });
  // With no network the body is empty, which ReadReply rejects as too short.
  ReadReply(pending->body);
}

void TimeManager::ReadReply(std::string body) {
  serverTimeString = std::move(body);
  // Both texts are reset first, so each early return below leaves them unusable instead of keeping
  // those of an earlier fetch.
  localDate = localTime = std::string(kUnusable);
  // Lengths from 10 to 50 go on to the parser, both ends included.
  if (serverTimeString.size() > kLongestReply || serverTimeString.size() < kShortestReply) return;
  const auto parsed = ServerTimeText::Parse(serverTimeString);
  if (!parsed) return;
  serverDateTime = *parsed;
  const DeviceClock* clock = Context().Clock();
  localDateTime = ServerTimeText::ToLocal(serverDateTime, clock ? clock->TimeZoneName() : std::string("UTC"));
  const std::string general = ServerTimeText::GeneralForm(localDateTime);
  // Splits at the first two blanks. In a text shaped like "8/7/2017 3:04:05 tail", blank is 8 and
  // end is 16, so the date is the first 8 characters and the time the 7 from position 9. Without a
  // second blank the time runs to the end.
  const size_t blank = general.find(' ');
  if (blank == std::string::npos) return;
  const size_t end = general.find(' ', blank + 1);
  localDate = general.substr(0, blank);
  localTime = general.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1);
}

bool TimeManager::CheckNetwork() const {
  const Network* net = Context().Net();
  return net && net->IsReachable();
}

std::string TimeManager::GetSavedDate() const {
  const PreferenceStore* p = Context().Prefs();
  return p ? p->GetString(PrefKeys::SavedDate, "") : std::string();
}

void TimeManager::SetSavedDate() { SaveIfUsable(PrefKeys::SavedDate, localDate); }

std::string TimeManager::GetSavedTime() const {
  const PreferenceStore* p = Context().Prefs();
  return p ? p->GetString(PrefKeys::SaveTime, "") : std::string();
}

void TimeManager::SetSavedTime() { SaveIfUsable(PrefKeys::SaveTime, localTime); }

void TimeManager::SaveIfUsable(std::string_view key, const std::string& value) {
  // A failed fetch therefore leaves the date or time saved earlier as it was.
  if (value == kUnusable) return;
  PreferenceStore* p = Context().Prefs();
  if (!p) return;
  p->SetString(key, value);
  p->Flush();
}

// ---------------------------------------------------------------- the daily notice and gift

void TimeManager::ShowGemEventControl(bool shown) {
  if (gemEventControl) gemEventControl->SetActive(shown);
}

void TimeManager::PopNotice() {
  if (!pop_GemEvent) return;
  PopInfo info;
  info.str_Title = Wording(GetRoom(), "");
  info.str_Desc = Wording(GetRoom(), "NOTICE");
  // The lambda holds a plain pointer to this manager, so the button must not be answered after the
  // manager is gone.
  info.UA_OK = [this] { PopNotice_OK(); };
  pop_GemEvent->Pop(std::move(info));
  ShowGemEventControl(true);
}

void TimeManager::PopNotice_OK() {
  ShowGemEventControl(false);
  if (pop_GemEvent) pop_GemEvent->HidePop();
  // Once a usable date is saved, TimeEvent finds it equal to localDate and does not show the
  // notice again for that date.
  SetSavedDate();
}

void TimeManager::PopGemEvent() {
  ShowGemEventControl(false);
  if (!pop_GemEvent) return;
  giftOpen_ = true;
  PopInfo info;
  info.str_Title = info.str_Desc = Wording(GetRoom(), "");
  info.UA_OK = [this] { Pop_GemOK(); };
  info.UA_AD = [this] { Pop_GemAD(); };
  pop_GemEvent->Pop(std::move(info));
}

void TimeManager::Pop_GemOK() {
  // Both gift buttons clear this flag before they act, so one opening gives one outcome: a second
  // press, or the other button after the first, does nothing.
  if (!giftOpen_) return;
  giftOpen_ = false;
  if (pop_GemEvent) pop_GemEvent->HidePop();
  PayGems(kGiftGems, "GEM EVENT");
}

void TimeManager::Pop_GemAD() {
  if (!giftOpen_) return;
  giftOpen_ = false;
  if (pop_GemEvent) pop_GemEvent->HidePop();
  // Nothing is paid and no date is saved at this point; RewardForGemEvent does both.
  if (ADControl* ads = ADControl::Instance(GetRoom())) ads->ShowAd(kGemEventReward);
}

// The flag giftOpen_ is already cleared when a video starts, so it is not tested here. Each call
// pays 200 gems, so it must be called once per reward.
void TimeManager::RewardForGemEvent() { PayGems(kGiftVideoGems, "REWARD"); }

void TimeManager::PayGems(int gems, const char* title) {
  if (GameManager* gm = GameManager::Instance(GetRoom())) {
    gm->ShowGemAnimOnPlayer(gems);
    gm->AddCrystal(gems);
  }
  // The gift and the notice share one saved date, so a paid gift also holds back the notice for
  // that date.
  SetSavedDate();
  if (toastControl)
    toastControl->AddToastQ({.sprite_icon = {}, .str_Title = title, .str_Desc = "GET " + std::to_string(gems) + " GEMS"});
}
