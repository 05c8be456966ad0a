/*
 * Asks the server for its time, turns the reply into a date and a time in the device's zone, and
 * stores either in the preferences on request. GetTime sends the request and waits, then hands the
 * body to ReadReply, which fills the fields that SetSavedDate and SetSavedTime later save. A reply
 * that cannot be used leaves "-1" in both texts, and SaveIfUsable refuses that value, so what was
 * saved before stays.
 */
#include "persistence/TimeManager.h"

#include "core/PrefKeys.h"
#include "platform/net/Network.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/ServerTimeText.h"

namespace {
constexpr size_t kShortestReply = 10;
constexpr size_t kLongestReply = 50;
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
      pending->body = reply.body;
      // Set for a failed request too, or the wait below would never end.
      pending->done = true;
    });
  } else {
    pending->done = true;  // no network at all: as a request that brought nothing
  }
  // The wait holds a plain pointer: this routine's own reference keeps the record alive.
  const Pending* waiting = pending.get();
  co_await Until([waiting] { return waiting->done; });
  ReadReply(pending->body);
}

void TimeManager::ReadReply(std::string body) {
  serverTimeString = std::move(body);
  // Marked unusable first, so every early return below leaves "-1" in both.
  localDate = localTime = std::string(kUnusable);
  // Lengths 10 and 50 still pass. A request that brought nothing ends here with its empty body.
  if (serverTimeString.size() > kLongestReply || serverTimeString.size() < kShortestReply) return;
  const auto parsed = ServerTimeText::Parse(serverTimeString);
  if (!parsed) return;
  serverDateTime = *parsed;
  const DeviceClock* clock = Context().Clock();
  // Without a device clock the local time is the UTC time.
  localDateTime = ServerTimeText::ToLocal(serverDateTime, clock ? clock->TimeZoneName() : std::string("UTC"));
  const std::string general = ServerTimeText::GeneralForm(localDateTime);
  const size_t blank = general.find(' ');
  if (blank == std::string::npos) return;
  // For a text like "1/2/2024 3:04:05 PM" the blanks are at 8 and 16: the date is the first 8
  // characters, the time the 7 from position 9.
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
  if (value == kUnusable) return;
  PreferenceStore* p = Context().Prefs();
  if (!p) return;
  p->SetString(key, value);
  p->Flush();
}
