#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "core/SaveManager.h"
#include "core/Util.h"
#include "events/TaskControl.h"
#include "events/TaskView.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/store/PreferenceStore.h"
#include "support/ExampleTicket.h"
#include "support/RoomStandIns.h"
#include "support/StartUpRoom.h"
#include "support/TempDir.h"

namespace {

// --- the task table --------------------------------------------------------------------------

TEST(TaskNumberDraw, TheFirstEntryWhoseWeightsReachTheDrawWins) {
  const std::vector<int> set = {300, 700, 0, 0};
  const struct {
    int r;
    int number;
  } cases[] = {{0, 0}, {1, 0}, {300, 0}, {301, 1}, {999, 1}};
  for (const auto& c : cases) EXPECT_EQ(TaskControl::NumberForDraw(set, c.r), c.number) << "draw " << c.r;
  // Weights that run out before the draw give the smallest task.
  EXPECT_EQ(TaskControl::NumberForDraw(std::vector<int>{100, 100}, 500), 0);
  EXPECT_EQ(TaskControl::NumberForDraw({}, 10), 0);
}

TEST(TaskTerms, GoalsAndRewardsFollowTheKindAndSize) {
  const struct {
    int index, number;
    double mps, goal, coin;
    int gem;
  } cases[] = {
      {0, 0, 20, 50, 0, 3},      {0, 2, 20, 150, 0, 9},      // tickets finished
      {1, 0, 20, 1000, 0, 3},    {1, 1, 40, 4000, 0, 6},     // money earned, at the income of the moment
      {2, 0, 20, 1, 1000, 0},                                 // lucky cats: paid in money
      {3, 0, 20, 1, 0, 3},       {3, 2, 20, 4, 0, 9},        // part-time pay: powers of two
      {200, 1, 20, 2, 0, 10},    {200, 0, 20, 1, 0, 5},      // friends acquired
      {200, 6, 20, 64, 0, 35},                                // above the cap: the claim pays 30
      {4, 0, 20, 0, 0, 0},       {100, 0, 20, 0, 0, 0},      // no such random task: nothing
  };
  for (const auto& c : cases) {
    const TaskControl::Terms t = TaskControl::TermsOf(c.index, c.number, c.mps);
    EXPECT_DOUBLE_EQ(t.goal, c.goal) << "task " << c.index << " size " << c.number;
    EXPECT_DOUBLE_EQ(t.rewardCoin, c.coin) << "task " << c.index << " size " << c.number;
    EXPECT_EQ(t.rewardGem, c.gem) << "task " << c.index << " size " << c.number;
  }
}

TEST(TaskPanelText, TheMoneyTaskReadsInMoneyOnBothSides) {
  EXPECT_EQ(TaskView::CountText(1, 1234567.0, 5e9),
            Util::GetMoenyString(1234567.0) + "/" + Util::GetMoenyString(5e9));
  EXPECT_NE(TaskView::CountText(1, 1234567.0, 5e9), "1234567/5000000000");
  EXPECT_EQ(TaskView::CountText(0, 3, 50), "3/50");
  EXPECT_EQ(TaskView::CountText(3, 0, 4), "0/4");
  EXPECT_EQ(TaskView::RewardText(5, true), "Reward : 5Gem");
  EXPECT_EQ(TaskView::RewardText(123456, false), "Reward : " + Util::GetMoenyString(123456));
}

// --- the hooks on a room ---------------------------------------------------------------------

class TaskHooks : public ::testing::Test {
protected:
  void SetUp() override {
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx_.SetPrefs(prefs_.get());
    ctx_.SetService<GameServices>(&services_);
    tickets_ = {ExampleTicket(0, 5)};
    prefs_->SetInt("KEY_10", 1);
    prefs_->SetInt("KEY_20", 1);
  }
  void TearDown() override {
    engine_.reset();
    prefs_.reset();
  }
  // The stored task `index`, with the tutorial tasks before `tutorialsDone` claimed.
  void Launch(int index, int tutorialsDone) {
    prefs_->SetInt("TASK_INDEX", index);
    for (int n = 0; n < 4; ++n) prefs_->SetInt("TASK_TUTO" + std::to_string(n), n < tutorialsDone ? 1 : 0);
    prefs_->Flush();
    engine_ = std::make_unique<Engine>(ctx_);
    SaveManager::Attach(*engine_);
    engine_->Rooms().Register(0, "R", [this](Room& room) {
      const StartUpObjects o = AddStartUpObjects(room, tickets_);
      gm_ = o.gm;
      AddRoomStandIns(room, *gm_);
    });
    engine_->LoadRoomNow(0);
    engine_->RunFrame(1.0 / 60);
    tasks_ = gm_->_TaskControl;
  }

  TempDir dir_{"tasks"};
  AppContext ctx_;
  ScriptedGameServices services_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Engine> engine_;
  std::vector<LotteryInfo> tickets_;
  GameManager* gm_ = nullptr;
  TaskControl* tasks_ = nullptr;
};

// Each hook counts for the tasks it serves and for no other.
TEST_F(TaskHooks, EachHookCountsOnlyTheTasksItServes) {
  const struct {
    int index;
    int tutorialsDone;
    const char* counting;  // the one hook that counts for it
  } cases[] = {{0, 4, "Scratch"},       {1, 4, "Money"},       {2, 4, "Cat"},           {3, 4, "Parttime"},
               {200, 4, "FriendBuy"},   {100, 0, "LotteryUpgrade"}, {101, 1, "Parttime"}, {102, 2, "FriendBuy"},
               {103, 3, "ItemBuy"}};
  const std::vector<std::pair<std::string, std::function<void(TaskControl&)>>> hooks = {
      {"Scratch", [](TaskControl& t) { t.Count_Scratch(); }},
      {"Money", [](TaskControl& t) { t.Count_Money(7.0); }},
      {"Cat", [](TaskControl& t) { t.Count_Cat(); }},
      {"Parttime", [](TaskControl& t) { t.Count_Parttime(); }},
      {"LotteryUpgrade", [](TaskControl& t) { t.Count_LotteryUpgrade(); }},
      {"FriendBuy", [](TaskControl& t) { t.Count_FriendBuy(); }},
      {"ItemBuy", [](TaskControl& t) { t.Count_ItemBuy(); }}};
  for (const auto& c : cases) {
    for (const auto& [name, hook] : hooks) {
      SCOPED_TRACE("task " + std::to_string(c.index) + ", hook " + name);
      Launch(c.index, c.tutorialsDone);
      ASSERT_EQ(tasks_->Index(), c.index);
      const double before = tasks_->Count();
      hook(*tasks_);
      const double expected = name == c.counting ? (name == "Money" ? 7.0 : 1.0) : 0.0;
      EXPECT_DOUBLE_EQ(tasks_->Count() - before, expected);
      engine_.reset();
    }
  }
}

TEST_F(TaskHooks, ASpecialTaskReplacesTheTaskShownAndCompletesOnItsGoal) {
  Launch(0, 4);
  tasks_->Count_Scratch();
  tasks_->InitSpecialTask(0, 1);
  EXPECT_EQ(tasks_->Index(), 200);
  EXPECT_EQ(tasks_->Count(), 0.0);
  EXPECT_EQ(tasks_->GoalCount(), 2.0);
  EXPECT_EQ(tasks_->RewardGem(), 10);
  EXPECT_EQ(prefs_->GetInt("TASK_INDEX", 0), 200);
  EXPECT_EQ(prefs_->GetInt("TASK_NUM", 0), 1);
  tasks_->Count_FriendBuy();
  EXPECT_FALSE(tasks_->_TaskView->IsComplete());
  tasks_->Count_FriendBuy();
  EXPECT_TRUE(tasks_->_TaskView->IsComplete());
  EXPECT_EQ(tasks_->_TaskView->_Text_Count->GetText(), "2/2");
}

// Between a claim and the next task nothing counts, and a special task does not wait for the
// pause: it takes the panel at once and the pause does not put a random task over it later.
TEST_F(TaskHooks, NothingCountsInThePauseAndASpecialTaskEndsIt) {
  // No device clock here: the local time reads as 1970, the same moment as the default claim
  // date, so the pause has only begun.
  Launch(-1, 4);
  ASSERT_TRUE(tasks_->Waiting());
  tasks_->Count_Scratch();
  tasks_->Count_Cat();
  tasks_->Count_Parttime();
  tasks_->Count_FriendBuy();
  tasks_->Count_Money(100.0);
  EXPECT_EQ(tasks_->Count(), 0.0);
  EXPECT_EQ(prefs_->GetString("TASK_VALUE", "0"), "0");
  tasks_->InitSpecialTask(0, 0);
  EXPECT_FALSE(tasks_->Waiting());
  EXPECT_EQ(tasks_->Index(), 200);
  tasks_->Count_FriendBuy();
  EXPECT_EQ(tasks_->Count(), 1.0);
}

}  // namespace
