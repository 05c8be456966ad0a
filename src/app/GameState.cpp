#include "app/GameState.h"

#include <cmath>
#include <vector>

#include "app/Application.h"
#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "events/LuckyCat.h"
#include "events/Roulette.h"
#include "events/Stopper.h"
#include "platform/physics/Rigidbody2D.h"
#include "persistence/Clock.h"
#include "persistence/TimeManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "scratch/BuffManager.h"
#include "scratch/Coin.h"
#include "scratch/CoinAnimation.h"
#include "scratch/FeverGauge.h"
#include "tabs/Friend.h"
#include "tabs/FriendInfo.h"
#include "tabs/GetItemView.h"
#include "tabs/TapView.h"

nlohmann::json GameState::Of(Application& app) {
  nlohmann::json j = nlohmann::json::object();
  Room* room = app.GetEngine().CurrentRoom();
  j["room"] = room ? room->Index() : -1;
  GameManager* gm = room ? GameManager::Instance(*room) : nullptr;
  if (gm) {
    j["money"] = gm->GetMoney();
    j["gems"] = gm->GetCrystal();
    j["ticket"] = gm->GetCurrentLotteryIndex();
    const Lottery* lottery = gm->_Lottery;
    const bool ticket = lottery && lottery->_Info;
    j["ticket_level"] = ticket ? lottery->GetLevel() : 0;
    j["hp"] = ticket ? lottery->_Int_HP : 0;
    j["max_hp"] = ticket ? lottery->GetMaxHp() : 0;
    j["grade"] = ticket ? lottery->GetGrade() : 0;
    // The weights the next draw of the ticket in play picks its grade by, Luk included.
    std::vector<int> weights;
    if (ticket) Lottery::EffectiveWeights(lottery->_Info->_Arr_probabilty, gm->GetLuk(), weights);
    j["grade_weights"] = weights;
    j["luk"] = gm->GetLuk();
    j["int"] = gm->GetInt();
    j["will"] = gm->GetWill();
    j["mood"] = gm->GetMood();
    j["pop"] = gm->GetPop();
    j["spoon"] = gm->GetSpoonIndex();
    j["fever"] = gm->GetIsFever();
    j["gauge"] = gm->_FeverGauge ? gm->_FeverGauge->GetCount() : 0;
    j["buff_auto"] = gm->_BufManager ? gm->_BufManager->_Int_BufCount_AutoScratch : 0;
    j["buff_cat"] = gm->_BufManager ? gm->_BufManager->_Int_BufCount_CatScratch : 0;
    j["buff_double"] = gm->_BufManager ? gm->_BufManager->_Int_BufCount_DoubleIncome : 0;
    // The ticket's money per second, the unit of the lucky cat's money reward.
    j["ticket_mps"] = ticket ? lottery->GetCurrentMPS() : 0.0;
    j["total_spend"] = gm->TotalSpend();
    // What the progress held would have cost in money, as a start counts it afresh: items paid
    // with gems count at their money price here, unlike in the running total above.
    j["progress_cost"] = gm->GetTotalSpend();
    j["friends_mps"] = gm->GetTotalFriendsMPS();
    // Per mille, the chance that a friend's next shift is a fever shift, Mood included.
    std::vector<int> feverChance;
    for (const FriendInfo& info : gm->_Arr_FriendInfo)
      feverChance.push_back(Friend::FeverThreshold(info._Int_FeverChance, gm->GetMood()));
    j["friend_fever_chance"] = feverChance;
    j["total_mps"] = gm->GetTotalMPS();
    j["offline_time"] = gm->_Clock ? gm->_Clock->OfflineTime() : 0.0;
    j["ad_remain"] = gm->_Clock ? gm->_Clock->GetAdRemainTime() : 0.0;
    // The finished part-time jobs, as the badge on their tab counts them.
    j["jobs_done"] = gm->_TapView ? gm->_TapView->PartTimeCount() : 0;
    // The coin and gem sprites flying in bursts right now.
    int flying = 0;
    if (gm->_CoinAnimation)
      for (const Coin* c : gm->_CoinAnimation->CoinPool()) flying += c->GetGameObject().ActiveSelf() ? 1 : 0;
    j["coins"] = flying;
    // The item celebration's flight: how many pictures fly, and the canvas point they make for
    // (y down, whole units), or nothing before a flight.
    if (const GetItemView* view = room->Instance<GetItemView>()) {
      j["item_pictures"] = view->FlyingCount();
      j["item_target_x"] = std::lround(view->TargetPos().x);
      j["item_target_y"] = std::lround(-view->TargetPos().y);
    }
    // The prize wheel: what its flapper reads now and how fast it turns.
    if (Roulette* wheel = Roulette::Instance(*room)) {
      j["wheel_spinning"] = wheel->IsRotate() || wheel->IsRoutineRunning("R_CheckRotation");
      j["wheel_speed"] = wheel->Body() ? wheel->Body()->AngularVelocity() : 0.0f;
      if (const Stopper* s = wheel->stopper) {
        j["wheel_segment"] = s->IndexStopper();
        j["wheel_contact"] = s->IsStay();
        j["wheel_z"] = s->QuaternionZ();
      }
      // What the flapper read when the last spin of the room stopped.
      const Roulette::StopReading& stop = wheel->LastStop();
      j["wheel_stop_segment"] = stop.segment;
      j["wheel_stop_contact"] = stop.contact;
      j["wheel_stop_z_above_0"] = stop.z > 0.0f;
      j["wheel_stop_gems"] = stop.gems;
    }
  }
  if (const LuckyCat* cat = room ? room->Instance<LuckyCat>() : nullptr) {
    // 0 waiting, 1 walking in, 2 resting or wandering, 3 walked off; turns at an edge this visit.
    j["cat_state"] = static_cast<int>(cat->GetState());
    j["cat_turns"] = cat->GetMoveCount();
  }
  {
    if (TimeManager* tm = room ? TimeManager::Instance(*room) : nullptr) {
      j["server_date"] = tm->localDate;
      j["server_time"] = tm->localTime;
    }
  }
  return j;
}
