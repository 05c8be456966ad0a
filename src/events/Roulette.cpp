/*
 * Spins a physics wheel, pays gems for the segment it stops on and decides when the next spin is
 * open. A tap adds torque and starts a short routine that sets isRotate; from then on FixedUpdate
 * waits for the wheel to slow, reads the stopper, pays and stores the spin. The stored date and
 * time are the shared state: methods that change them write first and then call
 * CheckRouletteTicket, which reads them back to set both buttons.
 */
#include "events/Roulette.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "events/ADControl.h"
#include "events/Stopper.h"
#include "persistence/Clock.h"
#include "persistence/TimeManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/ToastControl.h"

namespace {
constexpr int kRewardIndex = 5;
constexpr const char* kTicketAbsent = "0";
constexpr const char* kTimeAbsent = "-1";
}  // namespace

Roulette* Roulette::Instance(Room& room) { return room.Instance<Roulette>(); }

// The second row is the first moved on by one segment, wrapping at the end, so leaning back pays
// the neighbour's prize. Segment 1 pays 5 from the first row, but 100 with contact and z at -0.1.
// Without contact z is ignored.
int Roulette::PrizeGems(int s, bool contact, float z) {
  if (s < 0 || s >= kSegments) return 0;
  return contact && z <= 0.0f ? kSecondRow[s] : kFirstRow[s];
}

void Roulette::Start() {
  tr = &GetGameObject().GetTransform();
  rb = GetGameObject().GetComponent<Rigidbody2D>();
  StartRoutine("CheckEvery", CheckEvery());
}

// The check comes before the wait, so the buttons are set as soon as the routine starts, not a
// minute later.
Routine Roulette::CheckEvery() {
  for (;;) {
    CheckRouletteTicket();
    co_await Seconds(kCheckSeconds);
  }
}

std::string Roulette::ServerDate() const {
  const TimeManager* manager = TimeManager::Instance(GetRoom());
  return manager ? manager->localDate : std::string(TimeManager::kUnusable);
}

double Roulette::Now() const { return Clock::TotalSecondOf(Context()); }

void Roulette::FixedUpdate() {
  if (!tr || !rb) return;
  // The pegs' knocks must not push the wheel off its hub. Only a wheel that moved is put back,
  // so a wheel at rest stays asleep.
  if (tr->LocalPosition() != Vec2{}) tr->SetLocalPosition({});
  if (rb->Velocity() != Vec2{}) rb->SetVelocity({});
  // A low speed alone cannot tell a finished spin from one that has barely begun, so isRotate must
  // be set as well. The absolute value makes this work for either direction of turn.
  if (!isRotate || std::fabs(rb->AngularVelocity()) >= kStopSpeed) return;
  // Cleared first for two reasons: the next physics step must not pay again, and
  // CheckRouletteTicket below returns at once while it is set.
  isRotate = false;
  rb->SetAngularVelocity(0.0f);
  // Without a stopper the segment is -1, which PrizeGems turns into 0 gems. The spin is still
  // stored as used.
  const int s = stopper ? stopper->IndexStopper() : -1;
  const bool contact = stopper && stopper->IsStay();
  const float z = stopper ? stopper->QuaternionZ() : 0.0f;
  const int gems = PrizeGems(s, contact, z);
  lastStop_ = {s, contact, z, gems};
  if (gems > 0) RewardGem(gems);
  // Stored before the check, which compares this date with the server's to switch the wheel to
  // waiting.
  SetRouletteTicket();
  CheckRouletteTicket();
}

void Roulette::RotateRoulette() {
  // A tap that reaches a button already switched off (two in one frame) must not spin twice.
  if (Button_Core && !Button_Core->Interactable()) return;
  if (Button_Core) Button_Core->SetInteractable(false);
  if (rb) rb->AddTorque(GetRandom().Range(kTorqueMin, kTorqueMax));
  // CheckRouletteTicket asks for this routine by name to keep the button off during the first
  // second, when isRotate is still false.
  StartRoutine("R_CheckRotation", R_CheckRotation());
}

Routine Roulette::R_CheckRotation() {
  co_await Seconds(1.0);
  isRotate = true;
}

void Roulette::ShowAD() {
  if (Button_AD && !Button_AD->Interactable()) return;
  if (ADControl* ads = ADControl::Instance(GetRoom())) ads->ShowAd(kRewardIndex);
  RefreshRouletteTicket();
  CheckRouletteTicket();
}

void Roulette::ADReward() {
  if (Button_AD) Button_AD->GetGameObject().SetActive(false);
  CheckRouletteTicket();
}

void Roulette::CheckRouletteTicket() {
  // The minute check can fall in the middle of a watched spin; the buttons then stay as they are
  // until FixedUpdate runs the check itself after paying.
  if (isRotate) return;
  const std::string today = ServerDate();
  if (today == TimeManager::kUnusable) {
    if (Button_Core) Button_Core->SetInteractable(false);
    if (text_Core) text_Core->SetText("DISCONNECTED");
    if (Button_AD) Button_AD->GetGameObject().SetActive(false);
    return;
  }
  // Only equality counts, not which date is later: a stored date that differs from the server's
  // opens the free spin.
  if (GetRouletteTicket() == today) {
    if (Button_Core) Button_Core->SetInteractable(false);
    if (text_Core) text_Core->SetText("WAIT");
    if (Button_AD) Button_AD->GetGameObject().SetActive(true);
    // A time that does not read as a number reads as 0, long past: the video is offered.
    const double t = StoredNumber::Read(Context(), PrefKeys::RouletteTime, kTimeAbsent);
    // Seconds until the video opens. The absent value of -1 lies before the present clock, so it
    // gives a negative result and the video is offered.
    const double left = t - Now();
    if (left < 0.0) {
      if (Button_AD) Button_AD->SetInteractable(true);
      if (text_ADTimer) text_ADTimer->SetText("FREE SPIN");
    } else {
      if (Button_AD) Button_AD->SetInteractable(false);
      // Rounded up, so 61 seconds left shows 2 minutes. The text changes only when a check runs,
      // not every second.
      const float minutes = std::ceil(static_cast<float>(left) / 60.0f);
      char line[48];
      std::snprintf(line, sizeof line, "%.0f min...", static_cast<double>(minutes));
      if (text_ADTimer) text_ADTimer->SetText(line);
    }
    return;
  }
  if (Button_AD) {
    Button_AD->SetInteractable(false);
    Button_AD->GetGameObject().SetActive(false);
  }
  // The spin still under way keeps its button off until it has paid.
  if (Button_Core) Button_Core->SetInteractable(!IsRoutineRunning("R_CheckRotation"));
  if (text_Core) text_Core->SetText("FREE SPIN");
}

void Roulette::SetRouletteTicket() {
  PreferenceStore* prefs = Context().Prefs();
  if (!prefs) return;
  prefs->SetString(PrefKeys::RouletteTicket, ServerDate());
  // An absolute time, not a countdown, so the wait goes on while the game is closed. With 3600, a
  // spin at second 1000 opens the video after second 4600.
  prefs->SetString(PrefKeys::RouletteTime, NumberText::Format(Now() + AD_Duration));
  SaveManager::SaveImd(Context());
}

void Roulette::RefreshRouletteTicket() {
  PreferenceStore* prefs = Context().Prefs();
  if (!prefs) return;
  prefs->SetString(PrefKeys::RouletteTicket, "");
  prefs->SetString(PrefKeys::RouletteTime, kTimeAbsent);
  SaveManager::SaveImd(Context());
}

std::string Roulette::GetRouletteTicket() const {
  const PreferenceStore* prefs = Context().Prefs();
  return prefs ? prefs->GetString(PrefKeys::RouletteTicket, kTicketAbsent) : std::string(kTicketAbsent);
}

std::string Roulette::GetRouletteTime() const {
  const PreferenceStore* prefs = Context().Prefs();
  return prefs ? prefs->GetString(PrefKeys::RouletteTime, kTimeAbsent) : std::string(kTimeAbsent);
}

void Roulette::RewardGem(int GemQty) {
  if (GameManager* gm = GameManager::Instance(GetRoom())) gm->AddCrystal(GemQty);
  if (ToastControl* toast = ToastControl::Instance(GetRoom()))
    toast->AddToastQ({.sprite_icon = {}, .str_Title = "REWARD", .str_Desc = "GET " + std::to_string(GemQty) + " GEMS"});
}
