#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "core/AcquisitionViewTuning.h"
#include "rooms/AcquisitionViewBuilder.h"
#include "rooms/GameData.h"
#include "rooms/TabPanelBuilder.h"
#include "rooms/UiBuilder.h"
#include "scratch/ScratchTestRoom.h"
#include "scratch/SoundControl.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"
#include "tabs/Cell.h"
#include "tabs/Cell_Item.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/ItemInfo.h"
#include "tabs/PopUpView_BuyItem.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {

// The free-coin video was watched and the lucky cat caught the moment the run starts: their
// waits keep the player on the ticket and the panel.
const std::string kCoolDownRunning =
    "clock-set 2026-12-23T10:00:00Z\nset-pref KEY_AD S 283255200\nset-pref LuckyCatTime S 283255200\n";

class AutoPlayerTest : public ::testing::Test {
protected:
  int Run(const std::string& script) {
    LaunchOptions o = HeadlessOptions(dir_);
    o.seed = 1;
    const ScriptResult r = RunScript(o, script);
    out_ = r.out;
    err_ = r.err;
    return r.code;
  }
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    std::istringstream in(out_);
    for (std::string l; std::getline(in, l);)
      if (l.rfind(prefix, 0) == 0) lines.push_back(l);
    return lines;
  }

  TempDir dir_{"autoplay"};
  std::string out_, err_;
};

TEST_F(AutoPlayerTest, PlaysThroughThePanelAndReportsEachMinute) {
  // The player shops in the lottery, part-time and friend tabs: the panel stays up, the first
  // ticket climbs, every friend type is bought and levelled, and so is the first job. Each new
  // friend's celebration is waited out. (The free-coin video has just been watched, so only the
  // shopping counts here.)
  ASSERT_EQ(Run(kCoolDownRunning + "set-pref KEY_20 I 1\n"
                "launch\n"
                "autoplay 150\n"
                "expect-active TapView/_Button_TapClose 1\n"
                "expect-pref KEY_10 I:4\n"
                "expect-pref KEY_30 I:5\n"
                "expect-pref KEY_33 I:3\n"
                "expect-pref _KEY_40 I:16\n"),
            0)
      << err_;
  const std::vector<std::string> lines = LinesStartingWith("autoplay ");
  ASSERT_EQ(lines.size(), 3u) << out_;
  EXPECT_EQ(lines[0].rfind("autoplay 00:01:00 money=", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("autoplay 00:02:00 money=", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("autoplay 00:02:30 money=", 0), 0u) << "the end between two minutes gets its line";
  for (const std::string& l : lines) {
    EXPECT_NE(l.find(" income/s="), std::string::npos) << l;
    EXPECT_NE(l.find(" ticket="), std::string::npos) << l;
    EXPECT_NE(l.find(" level="), std::string::npos) << l;
  }
  // Each line tells the ticket's and the friends' money per second apart; by the end the
  // friends earn.
  for (const std::string& l : lines) EXPECT_NE(l.find(" ticket_mps="), std::string::npos) << l;
  EXPECT_EQ(lines[0].find(" friends_mps=0"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[2].find(" friends_mps=0"), std::string::npos) << lines[2];
}

TEST_F(AutoPlayerTest, MovesUpTheRoomListAndSaysWhenTheRoomChanged) {
  // Back in room 0 with room 1 open, the player takes the list up to room 1 at once (it costs
  // nothing) and notes the move; a notice in the way is closed first.
  ASSERT_EQ(Run("set-pref KEY_246 I 1\n"
                "launch\n"
                "wait 1\n"
                "tap TapView/_Arr_TapButton[4]\n"
                "frames 40\n"
                "tap TapView/_Arr_Tap[4]/_Arr_Cell[0]/_Btn_Move\n"
                "wait 3\n"
                "expect-state room 0\n"
                "tap TapView/_Arr_TapButton[4]\n"
                "frames 40\n"
                "tap TapView/_Arr_Tap[4]/_Arr_Cell[3]/_Btn_Move\n"
                "frames 2\n"
                "expect-active NoticeView 1\n"
                "autoplay 10\n"
                "expect-state room 1\n"
                "expect-active NoticeView 0\n"),
            0)
      << err_;
  const std::vector<std::string> moves = LinesStartingWith("autoplay 00:00:0");
  ASSERT_EQ(moves.size(), 1u) << out_;
  EXPECT_NE(moves[0].find(" room=1"), std::string::npos) << moves[0];
  EXPECT_EQ(LinesStartingWith("autoplay 00:00:10 money=").size(), 1u) << out_;
}

TEST_F(AutoPlayerTest, TheRateScalesTheTaps) {
  // With nothing affordable in the first seconds, every tap scratches: 4 hit points a ticket,
  // the fifth tap pays.
  ASSERT_EQ(Run(kCoolDownRunning + "set-pref KEY_20 I 1\nlaunch\nautoplay 1 3\nexpect-state hp 1\n"), 0) << err_;
}

TEST_F(AutoPlayerTest, TurnsTheTutorialPagesAsTheyComeIn) {
  ASSERT_EQ(Run(kCoolDownRunning + "launch\nautoplay 5\nexpect-active TutorialView 0\n"), 0) << err_;
  // and the play went on behind them: tickets were paid.
  const std::vector<std::string> lines = LinesStartingWith("autoplay ");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().find(" money=0 "), std::string::npos) << lines.back();
}

TEST_F(AutoPlayerTest, ClaimsAFinishedTaskClosingThePanelForIt) {
  // A finished tutorial task is claimed first, with the upgrade panel closed for it if need be.
  ASSERT_EQ(Run(kCoolDownRunning + "set-pref KEY_20 I 1\nset-pref KEY_10 I 1\nset-pref TASK_TUTO0 I 1\nset-pref TASK_INDEX I 101\n"
                "set-pref TASK_VALUE S 1\nlaunch\ntap TapView/_Arr_TapButton[0]\nwait 1\nautoplay 5\n"
                "expect-pref TASK_TUTO1 I:1\nexpect-state gems 5\n"),
            0)
      << err_;
  const std::vector<std::string> lines = LinesStartingWith("autoplay ");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(" tasks_claimed=1"), std::string::npos) << lines.back();
}

// A launch with the room 1 key owned moves on to room 1, whose game manager starts a frame
// later and only then counts what the progress held cost. Played from the launch on, as a day of
// sessions plays, the first minute counts what was earned in it, not everything held before.
TEST_F(AutoPlayerTest, TheFirstMinuteInALaterRoomCountsOnlyWhatItEarned) {
  ASSERT_EQ(Run(kCoolDownRunning + "set-pref KEY_20 I 1\nset-pref KEY_10 I 1\nset-pref KEY_246 I 1\nset-pref KEY_319 I 60\n"
                "launch\nautoplay 60\nexpect-state room 1\nstate\n"),
            0)
      << err_;
  const std::vector<std::string> lines = LinesStartingWith("autoplay 00:01:00 money=");
  ASSERT_EQ(lines.size(), 1u) << out_;
  const size_t at = lines[0].find(" income/s=");
  ASSERT_NE(at, std::string::npos) << lines[0];
  const double earned = std::stod(lines[0].substr(at + 10)) * 60.0;
  const std::vector<std::string> states = LinesStartingWith("{");
  ASSERT_EQ(states.size(), 1u) << out_;
  const nlohmann::json state = nlohmann::json::parse(states[0]);
  const double worth = state["money"].get<double>() + state["total_spend"].get<double>();
  // The friend held alone is worth many minutes of what it earns.
  EXPECT_GT(earned, 0.0) << lines[0];
  EXPECT_LT(earned, 0.5 * worth) << lines[0] << "\n" << states[0];
}

TEST_F(AutoPlayerTest, TakesTheFreeCoinVideoOnceItsCoolDownIsOver) {
  // Ready at the start: the face opens, the video plays and pays 300 seconds of the first
  // ticket's 28.95 a second (8685), and the cool-down starts.
  ASSERT_EQ(Run("clock-set 2026-12-23T10:00:00Z\nset-pref KEY_20 I 1\nset-pref LuckyCatTime S 283255200\nlaunch\nautoplay 3\nexpect-state ads_shown 1\n"
                "expect-active PopUpView 0\nexpect-state ad_playing false\n"),
            0)
      << err_;
  // The money goes straight into upgrades; the worth the line counts grew by at least that much.
  const std::vector<std::string> lines = LinesStartingWith("autoplay 00:00:03 money=");
  ASSERT_EQ(lines.size(), 1u) << out_;
  const size_t at = lines[0].find(" income/s=");
  ASSERT_NE(at, std::string::npos) << lines[0];
  EXPECT_GE(std::stod(lines[0].substr(at + 10)) * 3.0, 8685.0) << lines[0];
  // A face that pays nothing is closed again and not opened before a minute has passed.
  struct Case {
    const char* device;
    int shown;
  };
  for (const Case c : {Case{"network off\n", 0}, Case{"ad-result not-ready\n", 0}, Case{"ad-result skipped\n", 1}}) {
    // The store is the same one as in the run above: the cool-down is made over first.
    ASSERT_EQ(Run(std::string("clock-set 2026-12-23T10:00:00Z\nset-pref KEY_20 I 1\nset-pref LuckyCatTime S 283255200\nset-pref KEY_AD S 0\n") + c.device +
                  "launch\nautoplay 30\nexpect-active PopUpView 0\nexpect-state ad_remain 0\n"
                  "expect-state ads_shown " + std::to_string(c.shown) + "\n"),
              0)
        << c.device << err_;
  }
}

TEST_F(AutoPlayerTest, RefusesWhatItCannotPlay) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"autoplay 10\n", "t.scn:1: \"autoplay\" needs a running game"},
      {"launch\nautoplay\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay -5\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay 10 0\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay 10 100\n", "t.scn:2: usage: autoplay SECONDS"},
      {"launch\nautoplay ten\n", "t.scn:2: usage: autoplay SECONDS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), 1);
    EXPECT_EQ(err_.rfind(c.error, 0), 0u) << err_;
  }
}

// ---------------------------------------------------------------- shopping across the tabs

// A row of another kind in the part-time tab, in place of the job rows: a buy button that takes the row's price and
// notes the purchase. Twelve rows, so the list must scroll to reach the lower ones.
class FakeJobCell : public Cell {
public:
  void InitWithIndex(int index) override { _Int_Index = index; }
  int GetTotalCellNum() override { return 12; }
  Button* _Btn_Buy = nullptr;
};

// The first room's panel as the builder makes it, over the shared worked tickets, with the
// part-time tab filled by the fake rows above. The player shops with the lottery shelf and a
// shelf of the fake rows, whose prices the test sets.
class AutoPlayerShelves : public ScratchTestRoom {
protected:
  static constexpr int kJobCells = 6;

  void SetUp() override {
    ScratchTestRoom::SetUp();
    ctx_.Get<GameData>().rooms = {RoomTuning::Load(std::filesystem::path(SG_SOURCE_DIR) / "data", 0)};
    tickets_ = {ExampleTicket(0, 4), ExampleTicket(1, 4)};
    tickets_[1]._Int_RequireItemIndex = 0;
  }
  void TearDown() override {
    // The room goes before the input that may still hold its objects.
    if (engine_) engine_->UnloadRoom();
    input_.reset();
    ScratchTestRoom::TearDown();
  }

  void LaunchPanel() {
    Launch(
        [this](Room& room, GameManager& gm) {
          gm._Arr_ItemInfo = items_;
          UiBuilder ui(room);
          GameObject& canvas = ui.Canvas("TapViewCanvas", 10);
          gm._SoundControl = &room.CreateObject("SoundControl").AddComponent<SoundControl>();
          TabPanelBuilder::Build(ui, canvas, gm, nullptr, *gm._SoundControl);
          AcquisitionViewBuilder::Build(ui, gm, AcquisitionViewTuning{});
          view_ = gm._TapView;
          Tap& jobs = *view_->_Arr_Tap[TapView::_INDEX_PARTTIME];
          GameObject* content = room.Find("TapView/_Arr_Tap[1]/Viewport/Content");
          ASSERT_NE(content, nullptr);
          // The fake rows take the place of the real job rows the builder made.
          for (Cell* c : jobs._Arr_Cell) room.Destroy(c->GetGameObject());
          jobs._Arr_Cell.clear();
          for (int k = 0; k < kJobCells; ++k) {
            GameObject& obj = ui.Rect(*content, "_Arr_Cell[" + std::to_string(k) + "]", {0, 0}, {688, 120}, {0, 1});
            obj.GetRectTransform()->SetPivot({0, 0});
            FakeJobCell& cell = obj.AddComponent<FakeJobCell>();
            cell._Btn_Buy = &ui.AddButton(
                obj, {.name = "_Btn_Buy", .pos = {-98, 0}, .size = {180, 88}, .anchor = {1, 0.5f}, .sprite = "UI/Button_Orange"});
            cell._Btn_Buy->AddListener([this, &cell] { BuyJob(cell._Int_Index); });
            jobs._Arr_Cell.push_back(&cell);
          }
          for (Cell* c : view_->_Arr_Tap[TapView::_INDEX_LOTTERY]->_Arr_Cell) {
            auto* row = static_cast<Cell_Lottery*>(c);
            row->_Btn_Upgrade->AddListener([this, row] { bought_.push_back("ticket " + std::to_string(row->_Int_Index)); });
          }
        },
        kFrame, 0);
    input_ = std::make_unique<UiInput>(*engine_);
    engine_->AddHook(input_.get());
    RunFrames(1);
  }

  // The fake rows keep their buttons in step with the wallet, as real rows do.
  void BuyJob(int entry) {
    auto it = jobPrices_.find(entry);
    if (it == jobPrices_.end() || !gm_->SubMoney(it->second)) return;
    bought_.push_back("job " + std::to_string(entry));
    jobPrices_.erase(it);
  }
  void ReadJobOffers(GameManager& gm, std::vector<AutoPlayer::Offer>& offers) const {
    for (const auto& [entry, price] : jobPrices_)
      if (price <= gm.GetMoney()) offers.push_back({entry, price});
  }
  std::vector<AutoPlayer::Shelf> Shelves() {
    std::vector<AutoPlayer::Shelf> shelves = AutoPlayer::KnownShelves();
    AutoPlayer::Shelf jobs;
    jobs.tab = TapView::_INDEX_PARTTIME;
    jobs.read = [this](GameManager& gm, std::vector<AutoPlayer::Offer>& o) { ReadJobOffers(gm, o); };
    jobs.buyButton = [](Cell& cell) -> Button* {
      auto* row = dynamic_cast<FakeJobCell*>(&cell);
      return row ? row->_Btn_Buy : nullptr;
    };
    shelves.push_back(std::move(jobs));
    return shelves;
  }
  // Plays `seconds` with no scratching worth speaking of (the room has no scratch button).
  void Play(double seconds) {
    std::ostringstream out;
    AutoPlayer player([this] { return engine_.get(); }, [this](long long n) { RunFrames(static_cast<int>(n)); }, out, Shelves());
    std::string error;
    ASSERT_TRUE(player.Play(seconds, 1.0, error)) << error;
  }

  TapView* view_ = nullptr;
  // The store's items; none unless a test stocks it.
  std::vector<ItemInfo> items_;
  std::unique_ptr<UiInput> input_;
  std::map<int, double> jobPrices_;
  std::vector<std::string> bought_;
};

// Ticket 0 is at level 1 after start-up; its next level costs 388.9, the one after 583.35, and
// ticket 1 opens only once it is at its top. The list of jobs shows its first six rows.
struct ShelfCase {
  const char* name;
  std::map<int, double> jobs;  // price of each job row on sale
  double money;
  std::vector<std::string> bought;
};
void PrintTo(const ShelfCase& c, std::ostream* os) { *os << c.name; }

class AutoPlayerShelfCases : public AutoPlayerShelves, public ::testing::WithParamInterface<ShelfCase> {};

TEST_P(AutoPlayerShelfCases, BuyTheCheapestOfferOfEveryTabWhereverItSits) {
  const ShelfCase& c = GetParam();
  jobPrices_ = c.jobs;
  LaunchPanel();
  gm_->AddMoney(c.money);
  Play(10);
  EXPECT_EQ(bought_, c.bought);
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, AutoPlayerShelfCases,
    ::testing::Values(ShelfCase{"a job below the window, then one back above it, then the ticket",
                                {{9, 50.0}, {1, 60.0}}, 500.0, {"job 9", "job 1", "ticket 0"}},
                      ShelfCase{"the ticket first when it is the cheapest", {{9, 5000.0}}, 600.0, {"ticket 0"}},
                      ShelfCase{"tickets in a row while each is the cheapest", {{11, 5000.0}}, 1000.0, {"ticket 0", "ticket 0"}},
                      ShelfCase{"nothing in the lottery tab within reach: the job tab is still looked at", {{11, 300.0}}, 350.0,
                                {"job 11"}},
                      ShelfCase{"nothing anywhere within reach", {{3, 900.0}}, 100.0, {}}));

TEST_F(AutoPlayerShelves, OpensTheTabOfTheBestOfferThroughItsButton) {
  jobPrices_ = {{0, 10.0}};
  LaunchPanel();
  gm_->AddMoney(20);
  Play(2);
  EXPECT_EQ(view_->_Int_ActiveIndex, TapView::_INDEX_PARTTIME);
  EXPECT_EQ(bought_, (std::vector<std::string>{"job 0"}));
  EXPECT_DOUBLE_EQ(gm_->GetMoney(), 10.0);
}

// ---------------------------------------------------------------- the item store

// The store holds the starting outfit and one item for sale at 50 or 5 gems, needing nothing
// (or, when `needsItem2`, an item the player does not own). The ticket's next level at 388.9 is
// never the cheaper offer here, so whatever leaves the wallet went to the item.
struct ItemCase {
  const char* name;
  double money;
  int gems;
  bool needsItem2;
  bool bought;
  double moneyAfter;
  int gemsAfter;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class AutoPlayerItemCases : public AutoPlayerShelves, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(AutoPlayerItemCases, BuysThroughThePurchasePopUpMoneyFirst) {
  const ItemCase& c = GetParam();
  ItemInfo outfit;
  ItemInfo chair;
  chair._Int_Index = 1;
  chair._Int_ObjectIndex = -1;
  chair._Double_Cost = 50.0;
  chair._Int_CrystalCost = 5;
  chair._Int_RequirementItem = c.needsItem2 ? 2 : -1;
  ItemInfo lamp = chair;
  lamp._Int_Index = 2;
  lamp._Int_RequirementItem = -1;
  lamp._Double_Cost = 1e9;
  lamp._Int_CrystalCost = 1000000;
  items_ = {outfit, chair, lamp};
  LaunchPanel();
  gm_->AddMoney(c.money);
  gm_->AddCrystal(c.gems);
  Play(10);
  EXPECT_EQ(gm_->LoadItem(1), c.bought);
  EXPECT_FALSE(gm_->LoadItem(2));
  EXPECT_DOUBLE_EQ(gm_->GetMoney(), c.moneyAfter);
  EXPECT_EQ(gm_->GetCrystal(), c.gemsAfter);
  // Whatever was decided, the pop-up is not left open over the panel.
  const Cell_Item* row = dynamic_cast<const Cell_Item*>(view_->_Arr_Tap[TapView::_INDEX_ITEMSTORE]->_Arr_Cell[0]);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->_PopUpView->GetGameObject().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Items, AutoPlayerItemCases,
    ::testing::Values(ItemCase{"money covers it: paid in money", 100.0, 0, false, true, 50.0, 0},
                      ItemCase{"both cover it: money first, the gems are kept", 100.0, 10, false, true, 50.0, 10},
                      ItemCase{"too little money: paid in gems", 20.0, 10, false, true, 20.0, 5},
                      ItemCase{"neither covers it", 20.0, 4, false, false, 20.0, 4},
                      ItemCase{"a need unmet: not for sale", 100.0, 10, true, false, 100.0, 10}));

}  // namespace
