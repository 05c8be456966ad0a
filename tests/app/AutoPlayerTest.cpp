#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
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
  // ticket climbs, every friend type is bought and levelled, and so is the first job.
  ASSERT_EQ(Run("launch\n"
                "autoplay 150\n"
                "expect-active TapView/_Button_TapClose 1\n"
                "expect-pref KEY_10 I:8\n"
                "expect-pref KEY_30 I:9\n"
                "expect-pref KEY_33 I:6\n"
                "expect-pref _KEY_40 I:36\n"),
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

TEST_F(AutoPlayerTest, TheRateScalesTheTaps) {
  // With nothing affordable in the first seconds, every tap scratches: 4 hit points a ticket,
  // the fifth tap pays.
  ASSERT_EQ(Run("launch\nautoplay 1 3\nexpect-state hp 1\n"), 0) << err_;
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
