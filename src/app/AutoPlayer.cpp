#include "app/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/Application.h"
#include "core/GameManager.h"
#include "core/Util.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr long long kFramesPerMinute = 60LL * kFramesPerSecond;
// A player glances at the panel four times a second; right after a purchase it looks again at
// once, so a row of cheap upgrades is bought in a row.
constexpr int kShopEvery = 15;

// Where on a control the player tries to tap: the middle first, then the rest of it, since a
// panel may cover part of the control.
constexpr float kSpots[][2] = {{0.5f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.2f, 0.5f}, {0.8f, 0.5f},
                               {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};

}  // namespace

AutoPlayer::AutoPlayer(std::function<Application*()> app, std::function<void(long long)> runFrames, std::ostream& out)
    : app_(std::move(app)), runFrames_(std::move(runFrames)), out_(out) {
  offers_.reserve(16);
}

AutoPlayer::~AutoPlayer() = default;

std::optional<Vec2> AutoPlayer::Reachable(const GameObject& obj) {
  const RectTransform* rect = obj.GetRectTransform();
  if (!rect || !obj.ActiveInHierarchy() || !probe_) return std::nullopt;
  const Component* want = UiInput::ClickHandlerOf(obj);
  if (!want) return std::nullopt;
  const Rect r = rect->ScreenRect();
  for (const auto& s : kSpots) {
    const Vec2 p{r.x + r.w * s[0], r.y + r.h * s[1]};
    const GameObject* hit = probe_->HitTest(p);
    if (hit && UiInput::ClickHandlerOf(*hit) == want) return p;
  }
  return std::nullopt;
}

void AutoPlayer::TapAt(Vec2 point) {
  Application* app = app_();
  if (!app) return;
  app->GetEngine().PushPointer({PointerEvent::Kind::Down, point});
  app->GetEngine().PushPointer({PointerEvent::Kind::Up, point});
}

bool AutoPlayer::TapObject(Room& room, const char* path) {
  const GameObject* obj = room.Find(path);
  if (!obj) return false;
  const std::optional<Vec2> p = Reachable(*obj);
  if (!p) return false;
  TapAt(*p);
  return true;
}

void AutoPlayer::TapScratch(Room& room) {
  // The spot found last time is tried first; the panel sliding over the ticket moves it.
  if (scratchPoint_) {
    const GameObject* hit = probe_->HitTest(*scratchPoint_);
    if (hit && hit->Name() == "ScratchButton") {
      TapAt(*scratchPoint_);
      return;
    }
  }
  const GameObject* button = room.Find("ScratchButton");
  scratchPoint_ = button ? Reachable(*button) : std::nullopt;
  if (scratchPoint_) TapAt(*scratchPoint_);
}

void AutoPlayer::LotteryShelf(Room& room, std::vector<Offer>& offers) {
  const GameObject* list = room.Find("TapView/_Arr_Tap[0]");
  const Tap* tap = list && list->ActiveInHierarchy() ? list->GetComponent<Tap>() : nullptr;
  if (!tap) return;
  for (const Cell* c : tap->_Arr_Cell) {
    const auto* row = dynamic_cast<const Cell_Lottery*>(c);
    if (!row || !row->_Btn_Upgrade || !row->_Btn_Upgrade->Interactable()) continue;
    if (const std::optional<Vec2> p = Reachable(row->_Btn_Upgrade->GetGameObject())) offers.push_back({*p, row->_Double_Cost});
  }
}

const AutoPlayer::ShelfOfTab AutoPlayer::kShelves[] = {
    {TapView::_INDEX_LOTTERY, "TapView/_Arr_TapButton[0]", "TapView/_Arr_TapButtonAlert[0]", &AutoPlayer::LotteryShelf},
};

bool AutoPlayer::Shop(Room& room) {
  const GameObject* panel = room.Find("TapView");
  const TapView* view = panel ? panel->GetComponent<TapView>() : nullptr;
  if (!view || view->IsSliding()) return false;
  for (const ShelfOfTab& shelf : kShelves) {
    // The player looks at one tab at a time, opening it with its button.
    if (view->_Int_ActiveIndex != shelf.tab) return TapObject(room, shelf.button);

    offers_.clear();
    (this->*shelf.read)(room, offers_);
    if (!offers_.empty()) {
      const Offer* best = &offers_.front();
      for (const Offer& o : offers_)
        if (o.cost < best->cost) best = &o;
      TapAt(best->point);
      ++bought_;
      reopened_ = false;
      return true;
    }
    // The alert says something here is affordable, but it is out of sight: opening the tab
    // again scrolls the list to the best ticket owned, with the next one just below it.
    const GameObject* alert = room.Find(shelf.alert);
    if (alert && alert->ActiveInHierarchy() && !reopened_) {
      reopened_ = true;
      return TapObject(room, "TapView/_Arr_TapButton[1]") && TapObject(room, shelf.button);
    }
  }
  return false;
}

void AutoPlayer::PrintMinute(Room& room, double gameSeconds) {
  GameManager* gm = GameManager::Instance(room);
  if (!gm) return;
  const double money = gm->GetMoney();
  const double worth = money + gm->TotalSpend();
  const double span = gameSeconds - lastSeconds_;
  const double perSecond = span > 0.0 ? (worth - lastWorth_) / span : 0.0;
  lastWorth_ = worth;
  lastSeconds_ = gameSeconds;
  const int ticket = gm->GetCurrentLotteryIndex();
  const long long t = std::llround(gameSeconds);
  char line[256];
  std::snprintf(line, sizeof line, "autoplay %02lld:%02lld:%02lld money=%.6g (%s) income/s=%.4g (%s) ticket=%d level=%d upgrades=%d",
                t / 3600, (t / 60) % 60, t % 60, money, Util::GetMoenyString(money).c_str(), perSecond,
                Util::GetMoenyString(perSecond).c_str(), ticket, ticket >= 0 ? gm->LoadLotteryLevel(ticket) : 0, bought_);
  bought_ = 0;
  out_ << line << "\n";
}

bool AutoPlayer::Play(double seconds, double tapsPerSecond, std::string& error) {
  Application* app = app_();
  if (!app) return error = "the game has quit", false;
  if (Room* room = app->GetEngine().CurrentRoom())
    if (GameManager* gm = GameManager::Instance(*room)) lastWorth_ = gm->GetMoney() + gm->TotalSpend();

  const long long frames = std::llround(seconds * kFramesPerSecond);
  long long tapped = 0;
  int shopIn = 0;
  for (long long f = 1; f <= frames; ++f) {
    app = app_();
    if (!app) return error = "the game has quit", false;
    if (Room* room = app->GetEngine().CurrentRoom()) {
      probe_.emplace(app->GetEngine());
      // The taps due by the end of this frame, counted from the start so that no rounding
      // piles up: three a second is exactly one every twentieth frame.
      const auto due = static_cast<long long>(std::floor(static_cast<double>(f) * tapsPerSecond / kFramesPerSecond + 1e-9));
      for (; tapped < due; ++tapped) TapScratch(*room);
      if (--shopIn <= 0) shopIn = Shop(*room) ? 1 : kShopEvery;
    }
    probe_.reset();
    runFrames_(1);
    // A line each minute, and one at the end of a run that stops between two.
    if (f % kFramesPerMinute == 0 || f == frames) {
      app = app_();
      if (!app) return error = "the game has quit", false;
      if (Room* room = app->GetEngine().CurrentRoom()) PrintMinute(*room, static_cast<double>(f) / kFramesPerSecond);
    }
  }
  return true;
}
