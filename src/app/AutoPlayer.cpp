#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>

#include "app/Application.h"
#include "app/OfferBook.h"
#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "core/Util.h"
#include "events/Roulette.h"
#include "events/TaskControl.h"
#include "events/TaskView.h"
#include "events/TutorialView.h"
#include "events/ADControl.h"
#include "events/PopUpView.h"
#include "persistence/Clock.h"
#include "persistence/TimeManager.h"
#include "presentation/PopControl.h"
#include "events/LuckyCat.h"
#include "events/PopUpView_LuckyCat.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiInput.h"
#include "presentation/NoticeView.h"
#include "tabs/Cell.h"
#include "tabs/Cell_Friend.h"
#include "tabs/Cell_Item.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/Cell_PartTime.h"
#include "tabs/ItemInfo.h"
#include "tabs/PartTimeInfo.h"
#include "tabs/Cell_Space.h"
#include "tabs/PopUpView_BuyItem.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr long long kFramesPerMinute = 60LL * kFramesPerSecond;
// A player glances at the panel four times a second; right after doing something there (opening
// a tab, scrolling, buying) it looks again on the next frame, so a row of cheap upgrades is
// bought in a row.
constexpr int kShopEvery = 15;
// Where on the lucky cat the player taps: this far above its feet, in world units, once it is
// this far inside the screen's edges, in canvas units.
constexpr float kCatBodyHeight = 0.65f;
constexpr float kCatScreenMargin = 60.0f;

// Where on a control the player tries to tap: the middle first, then the rest of it, since a
// panel may cover part of the control.
constexpr float kSpots[][2] = {{0.5f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.2f, 0.5f}, {0.8f, 0.5f},
                               {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};

}  // namespace

AutoPlayer::AutoPlayer(std::function<Application*()> app, std::function<void(long long)> runFrames, std::ostream& out)
    : AutoPlayer(
          [app = std::move(app)]() -> Engine* {
            Application* a = app();
            return a ? &a->GetEngine() : nullptr;
          },
          std::move(runFrames), out, KnownShelves()) {}

AutoPlayer::AutoPlayer(std::function<Engine*()> engine, std::function<void(long long)> runFrames, std::ostream& out,
                       std::vector<Shelf> shelves)
    : engine_(std::move(engine)), runFrames_(std::move(runFrames)), out_(out), shelves_(std::move(shelves)) {
  offers_.reserve(64);
}

AutoPlayer::~AutoPlayer() = default;

std::vector<AutoPlayer::Shelf> AutoPlayer::KnownShelves() {
  // One book for the shelves of one player: what it read stays between its glances.
  const auto book = std::make_shared<OfferBook>();
  return {
      {TapView::_INDEX_LOTTERY, [book](GameManager& gm, std::vector<Offer>& o) { book->ReadLottery(gm, o); },
       [](Cell& cell) -> Button* {
         auto* row = dynamic_cast<Cell_Lottery*>(&cell);
         return row ? row->_Btn_Upgrade : nullptr;
       }},
      {TapView::_INDEX_PARTTIME, [book](GameManager& gm, std::vector<Offer>& o) { book->ReadPartTime(gm, o); },
       [](Cell& cell) -> Button* {
         auto* row = dynamic_cast<Cell_PartTime*>(&cell);
         if (!row) return nullptr;
         return row->IsComplete() ? row->_Btn_Reward : row->_Btn_Upgrade;
       }},
      {TapView::_INDEX_FRIEND, [book](GameManager& gm, std::vector<Offer>& o) { book->ReadFriends(gm, o); },
       [](Cell& cell) -> Button* {
         auto* row = dynamic_cast<Cell_Friend*>(&cell);
         if (!row) return nullptr;
         // The one button the row shows for what it offers now.
         switch (row->GetAction()) {
           case Cell_Friend::Action::Buy: return row->_Btn_Buy;
           case Cell_Friend::Action::Upgrade: return row->_Btn_Upgrade;
           case Cell_Friend::Action::ClassUp: return row->_Btn_ClassUp;
           default: return nullptr;
         }
       }},
      {TapView::_INDEX_ITEMSTORE, [book](GameManager& gm, std::vector<Offer>& o) { book->ReadItems(gm, o); },
       [](Cell& cell) -> Button* {
         auto* row = dynamic_cast<Cell_Item*>(&cell);
         return row ? row->_Btn_Buy : nullptr;
       }},
      {TapView::_INDEX_ACHIVEMENT, &AutoPlayer::ReadRoomOffers,
       [](Cell& cell) -> Button* {
         auto* row = dynamic_cast<Cell_Space*>(&cell);
         return row ? row->_Btn_Move : nullptr;
       }},
  };
}

std::vector<AutoPlayer::Chore> AutoPlayer::KnownChores() {
  return {
      {"offline income", &AutoPlayer::OfflineOfferControl},
  };
}

const GameObject* AutoPlayer::OfflineOfferControl(Room& room) {
  // The pop-up first: once open, its button has gone.
  if (const GameObject* popUp = room.Find("PopUpVIew_OffLineIncome"); popUp && popUp->ActiveInHierarchy())
    return popUp->Find("Card/NoButton");
  const GameObject* offer = room.Find("Canvas/_Btn_OfflineIncome");
  return offer && offer->ActiveInHierarchy() ? offer : nullptr;
}

bool AutoPlayer::DoChores(Room& room) {
  for (const Chore& chore : chores_) {
    const GameObject* control = chore.control ? chore.control(room) : nullptr;
    if (!control) continue;
    // A control it cannot reach yet (under a fade, say) waits, and so does everything after it.
    const std::optional<Vec2> p = Reachable(*control);
    if (p) TapAt(*p);
    return p.has_value();
  }
  return false;
}

void AutoPlayer::ReadRoomOffers(GameManager& gm, std::vector<Offer>& offers) {
  // The highest room opened above this one, and only that: moving up costs nothing and is
  // where the next things to buy are. The rows know their rooms and keys.
  const TapView* view = gm._TapView;
  if (!view || view->_Arr_Tap.size() <= TapView::_INDEX_ACHIVEMENT || !view->_Arr_Tap[TapView::_INDEX_ACHIVEMENT]) return;
  const Cell_Space* best = nullptr;
  for (const Cell* cell : view->_Arr_Tap[TapView::_INDEX_ACHIVEMENT]->_Arr_Cell) {
    const auto* row = dynamic_cast<const Cell_Space*>(cell);
    if (!row || row->_Int_TargetScenNum == Cell_Space::kComingRoom || row->_Int_TargetScenNum <= gm._Int_SceneNum) continue;
    if (!gm.LoadItem(row->_Int_RequireItemIndex)) continue;
    if (!best || row->_Int_TargetScenNum > best->_Int_TargetScenNum) best = row;
  }
  if (best) offers.push_back({best->_Int_Index, 0.0});
}

void AutoPlayer::ReadItemOffers(GameManager& gm, std::vector<Offer>& offers) { OfferBook(false).ReadItems(gm, offers); }

bool AutoPlayer::AnswerPurchase(const TapView& view) {
  const size_t tab = static_cast<size_t>(TapView::_INDEX_ITEMSTORE);
  const Tap* list = tab < view._Arr_Tap.size() ? view._Arr_Tap[tab] : nullptr;
  const PopUpView_BuyItem* popUp = nullptr;
  if (list)
    for (const Cell* cell : list->_Arr_Cell)
      if (const auto* row = dynamic_cast<const Cell_Item*>(cell); row && row->_PopUpView) {
        popUp = row->_PopUpView;
        break;
      }
  if (!popUp || !popUp->GetGameObject().ActiveInHierarchy() ||
      popUp->GetAnswerIndex() != PopUpView_BuyItem::kAnswerOpen)
    return false;
  // Money first; gems only when the money does not cover it; and when neither does any more,
  // the pop-up is closed rather than left over the panel.
  const Button* pay = nullptr;
  for (const Button* b : {popUp->_Btn_BuyMoney, popUp->_Btn_BuyGem})
    if (!pay && b && b->Interactable()) pay = b;
  const GameObject* target = pay ? &pay->GetGameObject() : popUp->GetGameObject().Find("Card/_Btn_Close");
  if (const std::optional<Vec2> p = target ? Reachable(*target) : std::nullopt) {
    TapAt(*p);
    if (pay) ++bought_;
  }
  return true;
}

void AutoPlayer::ReadFriendOffers(GameManager& gm, std::vector<Offer>& offers) {
  ReadFriendOffers(gm, gm.GetMoney(), offers);
}

void AutoPlayer::ReadFriendOffers(GameManager& gm, double money, std::vector<Offer>& offers) {
  const int spoon = gm.GetSpoonIndex();
  std::vector<const FriendInfo*> records;
  for (int type = 0; type < Cell_Friend::kTypeCount; ++type) {
    records.clear();
    for (const FriendInfo& f : gm._Arr_FriendInfo) {
      if (f._Int_Type != type) continue;
      if (static_cast<size_t>(f._Int_Class) >= records.size()) records.resize(static_cast<size_t>(f._Int_Class) + 1, nullptr);
      records[static_cast<size_t>(f._Int_Class)] = &f;
    }
    double price = 0.0;
    const FriendInfo* record = nullptr;
    const Cell_Friend::Action a =
        Cell_Friend::PendingAction(records, [&gm](int index) { return gm.LoadFriendLevel(index); }, spoon, price, record);
    if (a != Cell_Friend::Action::Buy && a != Cell_Friend::Action::Upgrade && a != Cell_Friend::Action::ClassUp) continue;
    // A class-up waits for the class tier its next friend asks for.
    if (a == Cell_Friend::Action::ClassUp && spoon < record->_Int_RequirementSpoonIndex) continue;
    if (price <= money) offers.push_back({type, price});
  }
}

void AutoPlayer::ReadPartTimeOffers(GameManager& gm, std::vector<Offer>& offers) {
  OfferBook(false).ReadPartTime(gm, offers);
}

void AutoPlayer::ReadLotteryOffers(GameManager& gm, std::vector<Offer>& offers) { OfferBook(false).ReadLottery(gm, offers); }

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
  Engine* engine = engine_();
  if (!engine) return;
  engine->PushPointer({PointerEvent::Kind::Down, point});
  engine->PushPointer({PointerEvent::Kind::Up, point});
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

bool AutoPlayer::LookAfterLuckyCat(Room& room) {
  if (PopUpView_LuckyCat* view = room.Instance<PopUpView_LuckyCat>(); view && view->GetGameObject().ActiveInHierarchy()) {
    const ADControl* ads = room.Instance<ADControl>();
    if (ads && ads->PendingIndex() != -1) return true;  // the video plays
    const auto tap = [this, view](const char* button) {
      const GameObject* obj = view->GetGameObject().Find(button);
      const std::optional<Vec2> p = obj ? Reachable(*obj) : std::nullopt;
      if (p) TapAt(*p);
      return p.has_value();
    };
    if (!catVideoAsked_) {
      catVideoAsked_ = true;
      if (tap("YesButton")) return true;
    }
    // No video came (no network, or none ready): the notice goes, then the plain reward.
    if (const NoticeView* notice = room.Instance<NoticeView>(); notice && notice->GetGameObject().ActiveInHierarchy()) {
      const GameObject* ok = notice->GetGameObject().Find("OKButton");
      const std::optional<Vec2> p = ok ? Reachable(*ok) : std::nullopt;
      if (p) TapAt(*p);
      return p.has_value();
    }
    return tap("NoButton");
  }
  catVideoAsked_ = false;
  const LuckyCat* cat = room.Instance<LuckyCat>();
  if (!cat || cat->GetState() == CatState::ready || !cat->_Sprite || !cat->_Sprite->GetGameObject().ActiveInHierarchy())
    return false;
  const Camera* camera = Camera::Main(room);
  if (!camera || !probe_) return false;
  // The middle of its body, while it is well inside the screen and nothing of the UI covers it.
  const Vec2 feet = cat->GetGameObject().GetTransform().Position();
  const Vec2 p = camera->WorldToScreen({feet.x, feet.y + kCatBodyHeight});
  if (p.x < kCatScreenMargin || p.x > Camera::kCanvasWidth - kCatScreenMargin || probe_->HitTest(p)) return false;
  TapAt(p);
  return true;
}

Cell* AutoPlayer::CellShowing(const Tap& list, int entry) {
  // Only the entries from the first one laid out on hold their place; a pooled cell past the
  // end of the list keeps an old row that is no longer kept up to date.
  const int pool = static_cast<int>(list._Arr_Cell.size());
  if (pool == 0 || entry < list._Int_CurrentIndex || entry >= list._Int_CurrentIndex + pool) return nullptr;
  Cell* cell = list._Arr_Cell[static_cast<size_t>(entry % pool)];
  return cell && cell->_Int_Index == entry && cell->GetGameObject().ActiveInHierarchy() ? cell : nullptr;
}

bool AutoPlayer::ScrollToward(const Tap& list, const Cell* cell, int entry) {
  const ScrollView* scroll = list._ScrollView;
  const RectTransform* window = scroll ? scroll->ViewRect() : nullptr;
  if (!window || !probe_) return false;
  const Rect view = window->ScreenRect();

  // How far the list should travel, in canvas units toward its later rows: just far enough to
  // show a row that is laid out, a window's height toward one that is not.
  float move = 0.0f;
  if (const RectTransform* row = cell ? cell->GetGameObject().GetRectTransform() : nullptr) {
    const Rect r = row->ScreenRect();
    if (r.y < view.y)
      move = r.y - view.y;
    else if (r.y + r.h > view.y + view.h)
      move = r.y + r.h - (view.y + view.h);
    else
      return false;  // in the window, and still out of reach: something covers it
  } else {
    move = entry < list._Int_CurrentIndex ? -view.h : view.h;
  }
  const float y = scroll->ContentPosition().y;
  if ((move > 0.0f && y >= scroll->ScrollableSize().y - 0.5f) || (move < 0.0f && y <= 0.5f)) return false;

  // The wheel turns whole steps; a step up moves the list back toward its start.
  const float steps = std::max(1.0f, std::ceil(std::fabs(move) / ScrollView::kWheelStep));
  for (const auto& s : kSpots) {
    const Vec2 p{view.x + view.w * s[0], view.y + view.h * s[1]};
    if (probe_->ScrollViewAt(p) != scroll) continue;
    if (Engine* engine = engine_()) engine->PushPointer({PointerEvent::Kind::Wheel, p, 0, move > 0.0f ? -steps : steps});
    return true;
  }
  return false;
}

bool AutoPlayer::TendDailyRewards(Room& room) {
  auto tap = [this](const GameObject* obj) {
    const std::optional<Vec2> p = obj ? Reachable(*obj) : std::nullopt;
    if (p) TapAt(*p);
    return p.has_value();
  };
  if (TimeManager* days = TimeManager::Instance(room)) {
    if (days->gemEventControl && days->gemEventControl->ActiveInHierarchy()) return tap(days->gemEventControl);
    // The video pays twice what the plain gift does.
    if (days->IsGiftOpen() && days->pop_GemEvent && days->pop_GemEvent->button_AD)
      return tap(&days->pop_GemEvent->button_AD->GetGameObject());
  }
  Roulette* wheel = Roulette::Instance(room);
  if (!wheel || !wheel->Button_Core || !wheel->Button_AD) return false;
  if (wheel->IsRotate() || wheel->IsRoutineRunning("R_CheckRotation")) return false;  // watching it turn
  const GameObject& spin = wheel->Button_Core->GetGameObject();
  const GameObject& video = wheel->Button_AD->GetGameObject();
  const bool spinReady = wheel->Button_Core->Interactable();
  const bool videoReady = wheel->Button_AD->Interactable() && video.ActiveSelf();
  const bool panelOpen = spin.ActiveInHierarchy();
  if (!panelOpen) return (spinReady || videoReady) && tap(room.Find("RotatingPlateButton"));
  if (spinReady) return tap(&spin);
  if (videoReady) return tap(&video);
  return tap(room.Find("PanelRoulette/Card/CloseButton"));
}

bool AutoPlayer::Shop(Room& room) {
  GameManager* gm = GameManager::Instance(room);
  TapView* view = gm ? gm->_TapView : nullptr;
  if (DoChores(room)) return true;
  if (!view || view->IsSliding()) return false;
  if (AnswerPurchase(*view)) return true;
  if (CloseNotice(room)) return true;

  // Everything on offer in every tab, read from the state behind the panel: the player knows
  // what each tab sells without paging through them.
  offers_.clear();
  for (size_t s = 0; s < shelves_.size(); ++s) {
    const size_t from = offers_.size();
    if (shelves_[s].read) shelves_[s].read(*gm, offers_);
    for (size_t k = from; k < offers_.size(); ++k) offers_[k].shelf = static_cast<int>(s);
  }
  // The cheapest, the first offered on a tie. A known limit: an offer that stays out of reach
  // (under a dialog, say) holds up the shopping until it goes or something cheaper comes.
  const Offer* best = nullptr;
  for (const Offer& o : offers_)
    if (!best || o.cost < best->cost) best = &o;
  if (!best) return false;

  const Shelf& shelf = shelves_[static_cast<size_t>(best->shelf)];
  const size_t tab = static_cast<size_t>(shelf.tab);
  if (shelf.tab < 0 || tab >= view->_Arr_Tap.size() || tab >= view->_Arr_TapButton.size()) return false;
  if (view->_Int_ActiveIndex != shelf.tab) {
    const Button* open = view->_Arr_TapButton[tab];
    const std::optional<Vec2> p = open ? Reachable(open->GetGameObject()) : std::nullopt;
    if (p) TapAt(*p);
    return p.has_value();
  }

  const Tap* list = view->_Arr_Tap[tab];
  if (!list) return false;
  Cell* cell = CellShowing(*list, best->entry);
  const Button* buy = cell && shelf.buyButton ? shelf.buyButton(*cell) : nullptr;
  if (buy && buy->Interactable()) {
    if (const std::optional<Vec2> p = Reachable(buy->GetGameObject())) {
      TapAt(*p);
      if (const auto* job = dynamic_cast<const Cell_PartTime*>(cell); job && buy == job->_Btn_Reward) {
        ++collected_;
        jobsEarned_ += job->GetReward();
        return true;
      }
      // An item's row only opens its purchase pop-up; the purchase counts when that is answered.
      if (!dynamic_cast<const Cell_Item*>(cell)) ++bought_;
      return true;
    }
  }
  return ScrollToward(*list, cell, best->entry);
}

bool AutoPlayer::Attend(Room& room) {
  GameManager* gm = GameManager::Instance(room);
  if (!gm) return false;
  if (const TutorialView* tutorial = gm->_TutorialView; tutorial && tutorial->GetGameObject().ActiveInHierarchy()) {
    // The next button rests while a page comes in; the player reads on until it takes taps.
    const Button* next = tutorial->_Btn_Next;
    if (!next || !next->Interactable()) return false;
    const std::optional<Vec2> p = Reachable(next->GetGameObject());
    if (p) TapAt(*p);
    return p.has_value();
  }
  const TaskView* task = gm->_TaskControl ? gm->_TaskControl->_TaskView : nullptr;
  const Button* reward = task ? task->_Btn_Reward : nullptr;
  if (!reward || !reward->Interactable()) return false;
  if (const std::optional<Vec2> p = Reachable(reward->GetGameObject())) {
    TapAt(*p);
    ++claimed_;
    return true;
  }
  // A task panel that lies off the screen (slid away, or still coming in) is not the upgrade
  // panel's fault: closing that would not bring it nearer, and the shopping would open it again
  // on the next frame, round and round.
  const RectTransform* rewardRect = reward->GetGameObject().GetRectTransform();
  if (!rewardRect) return false;
  const Rect r = rewardRect->ScreenRect();
  const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  if (cx < 0.0f || cx > Camera::kCanvasWidth || cy < 0.0f || cy > Camera::kCanvasHeight) return false;
  // The open upgrade panel lies over the task panel: the player closes it to claim, and the
  // shopping opens a tab again afterwards.
  const TapView* view = gm->_TapView;
  if (!view || !view->IsShown() || view->IsSliding() || !view->_Button_TapClose) return false;
  const std::optional<Vec2> close = Reachable(view->_Button_TapClose->GetGameObject());
  if (close) TapAt(*close);
  return close.has_value();
}

bool AutoPlayer::TakeFreeCoins(Room& room, long long frame) {
  GameManager* gm = GameManager::Instance(room);
  PopUpView* view = gm ? gm->_PopUpView : nullptr;
  if (!view || !gm->_Clock) return false;
  // A video plays: the player watches it to its end.
  if (const ADControl* ads = ADControl::Instance(room); ads && ads->PendingIndex() != -1) return true;
  if (view->GetGameObject().ActiveInHierarchy()) {
    const Button* watch = view->_Btn_WatchAD;
    const bool offered = !freeCoinAsked_ && watch && watch->Interactable() && watch->GetGameObject().ActiveInHierarchy();
    const GameObject* target = offered ? &watch->GetGameObject() : view->GetGameObject().Find("_Image_Frame/CloseButton");
    if (const std::optional<Vec2> p = target ? Reachable(*target) : std::nullopt) {
      TapAt(*p);
      freeCoinAsked_ = offered;
    }
    return true;
  }
  freeCoinAsked_ = false;
  if (frame < nextFreeCoinFrame_ || gm->_Clock->GetAdRemainTime() > 0.0) return false;
  const GameObject* button = room.Find("AddCoinButton");
  const std::optional<Vec2> p = button ? Reachable(*button) : std::nullopt;
  if (!p) return false;
  TapAt(*p);
  // A video that pays starts the cool-down; one that does not is tried again a minute later.
  nextFreeCoinFrame_ = frame + kFramesPerMinute;
  return true;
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
  // The friends' share of the rate the game itself counts (the ticket's and theirs).
  const double friends = gm->GetTotalFriendsMPS();
  const double ticketMps = gm->GetTotalMPS() - friends;
  char line[360];
  std::snprintf(line, sizeof line,
                "autoplay %02lld:%02lld:%02lld money=%.6g (%s) income/s=%.4g (%s) ticket=%d level=%d upgrades=%d "
                "ticket_mps=%.4g friends_mps=%.4g jobs_collected=%d jobs_income/s=%.4g tasks_claimed=%d",
                t / 3600, (t / 60) % 60, t % 60, money, Util::GetMoenyString(money).c_str(), perSecond,
                Util::GetMoenyString(perSecond).c_str(), ticket, ticket >= 0 ? gm->LoadLotteryLevel(ticket) : 0, bought_,
                ticketMps, friends, collected_, span > 0.0 ? jobsEarned_ / span : 0.0, claimed_);
  if (observer_) observer_(room, *gm, {gameSeconds, money, perSecond, bought_, collected_});
  bought_ = 0;
  collected_ = 0;
  claimed_ = 0;
  jobsEarned_ = 0.0;
  out_ << line << "\n";
}

bool AutoPlayer::CloseNotice(Room& room) {
  // A notice (a popularity milestone, the room to come) waits for its OK: read it and go on.
  const GameObject* notice = room.Find("NoticeView");
  if (!notice || !notice->ActiveInHierarchy()) return false;
  const GameObject* ok = room.Find("NoticeView/Card/OKButton");
  const std::optional<Vec2> p = ok ? Reachable(*ok) : std::nullopt;
  if (p) TapAt(*p);
  return p.has_value();
}

void AutoPlayer::NoteRoom(long long frame) {
  Engine* engine = engine_();
  Room* room = engine ? engine->CurrentRoom() : nullptr;
  const GameManager* gm = room ? GameManager::Instance(*room) : nullptr;
  if (!gm || gm->_Int_SceneNum == room_) return;
  const bool first = room_ < 0;
  room_ = gm->_Int_SceneNum;
  // The room the run starts in is no news; each move after it is, with the time it came.
  if (first) return;
  scratchPoint_.reset();
  const long long t = frame / kFramesPerSecond;
  char line[96];
  std::snprintf(line, sizeof line, "autoplay %02lld:%02lld:%02lld room=%d", t / 3600, (t / 60) % 60, t % 60, room_);
  out_ << line << "\n";
}

void AutoPlayer::FollowWorth(const GameManager& gm) {
  // Until its first frame a room has read neither the wallet nor the cost of the progress held:
  // a launch that moves on to the highest room open starts that room a frame late.
  if (!gm.Started()) return;
  const double worth = gm.GetMoney() + gm.TotalSpend();
  if (gm._Int_SceneNum != worthRoom_) {
    // A new room counts what was held from the store, items bought with gems at their price
    // included: the lines go on from there rather than count that as earned.
    if (worthRoom_ < 0)
      lastWorth_ = worth;
    else
      lastWorth_ += worth - worthNow_;
    worthRoom_ = gm._Int_SceneNum;
  }
  worthNow_ = worth;
}

bool AutoPlayer::Play(double seconds, double tapsPerSecond, std::string& error) {
  Engine* engine = engine_();
  if (!engine) return error = "the game has quit", false;
  worthRoom_ = -1;
  if (Room* room = engine->CurrentRoom())
    if (GameManager* gm = GameManager::Instance(*room)) {
      room_ = gm->_Int_SceneNum;
      FollowWorth(*gm);
    }

  const long long frames = std::llround(seconds * kFramesPerSecond);
  long long tapped = 0;
  int shopIn = 0;
  for (long long f = 1; f <= frames; ++f) {
    engine = engine_();
    if (!engine) return error = "the game has quit", false;
    if (Room* room = engine->CurrentRoom()) {
      probe_.emplace(*engine);
      // The taps due by the end of this frame, counted from the start so that no rounding
      // piles up: three a second is exactly one every twentieth frame.
      const auto due = static_cast<long long>(std::floor(static_cast<double>(f) * tapsPerSecond / kFramesPerSecond + 1e-9));
      for (; tapped < due; ++tapped) TapScratch(*room);
      if (LookAfterLuckyCat(*room)) {
        // One thing at a time: the shopping waits for the next frame.
      } else if (--shopIn <= 0) {
        shopIn = (Attend(*room) || TendDailyRewards(*room) || TakeFreeCoins(*room, f) || Shop(*room)) ? 1 : kShopEvery;
      }
    }
    probe_.reset();
    runFrames_(1);
    NoteRoom(f);
    if (Engine* e = engine_(); e && e->CurrentRoom())
      if (GameManager* gm = GameManager::Instance(*e->CurrentRoom())) FollowWorth(*gm);
    // A line each minute, and one at the end of a run that stops between two.
    if (f % kFramesPerMinute == 0 || f == frames) {
      engine = engine_();
      if (!engine) return error = "the game has quit", false;
      if (Room* room = engine->CurrentRoom()) PrintMinute(*room, static_cast<double>(f) / kFramesPerSecond);
    }
  }
  return true;
}
