#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "core/PrefKeys.h"
#include "core/RunStatics.h"
#include "core/SaveManager.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedShell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/SimulatedClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kTicketTab = "TapView/_Arr_TapButton[0]";
constexpr const char* kBuyTicket1 = "TapView/_Arr_Tap[0]/_Arr_Cell[1]/_Btn_Upgrade";

// What the store on disk says about the purchase of ticket 1: the money text and the level.
struct Kept {
  std::string money;
  int level = -1;  // -1: the key is absent
  bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& k, std::ostream* os) {
  *os << "money " << k.money << ", ticket 1 " << (k.level < 0 ? std::string("absent") : "at " + std::to_string(k.level));
}

Kept ReadBack(const fs::path& db) {
  auto store = PreferenceStore::Open(db);
  Kept k;
  k.money = store->GetString(PrefKeys::Money, "<absent>");
  if (store->HasKey("KEY_11")) k.level = store->GetInt("KEY_11", -2);
  return k;
}

// A game whose player is about to buy ticket 1: ticket 0 at its top, 5000 in the wallet (ticket
// 1 costs 1129.05), the ticket tab open. The game runs in this process, headless, on the shipped
// rooms; dropping it without Quit() is a crash. What a crash would keep is what another
// connection reads from the file, so one game serves many purchases, each from a room built
// afresh on the same store.
class ABuyingGame {
public:
  explicit ABuyingGame(const fs::path& dir) : db_(dir / "prefs.db") {
    {
      auto store = PreferenceStore::Open(db_);
      store->SetInt("KEY_10", 8);
      store->SetInt("KEY_20", 1);
      EXPECT_TRUE(store->Flush());
    }
    app_ = std::make_unique<Application>(HeadlessOptions(dir), clock_, network_, shell_, 1);
    app_->UseGameServices(std::make_unique<ScriptedGameServices>());
    app_->Start();
    app_->RunFrame(kFrame);
  }

  // Ticket 1 not owned, 5000 in the wallet, both on disk; room 0 built again from the store,
  // its entry fade over and the ticket tab open.
  void ReadyToBuy() {
    PreferenceStore& p = app_->Prefs();
    p.DeleteKey("KEY_11");
    p.SetString(PrefKeys::Money, "5000");
    ASSERT_TRUE(p.Flush());
    app_->GetEngine().Rooms().Load(0);
    for (int i = 0; i < 60; ++i) app_->RunFrame(kFrame);
    ASSERT_EQ(OnDisk(), (Kept{"5000", -1}));
    Tap(kTicketTab);
    for (int i = 0; i < 12; ++i) app_->RunFrame(kFrame);
  }

  GameObject& Find(const char* path) {
    GameObject* obj = app_->GetEngine().CurrentRoom()->Find(path);
    EXPECT_NE(obj, nullptr) << path;
    return *obj;
  }
  // A tap through hit-testing, as a finger gives it: it is handled in the next frame.
  void Tap(const char* path) {
    const auto point = UiInput::TapPointOf(Find(path));
    ASSERT_TRUE(point) << path;
    app_->GetEngine().PushPointer({PointerEvent::Kind::Down, *point});
    app_->GetEngine().PushPointer({PointerEvent::Kind::Up, *point});
    app_->RunFrame(kFrame);
  }
  Application& App() { return *app_; }
  const fs::path& Db() const { return db_; }
  // What a crash now would leave on the disk.
  Kept OnDisk() const { return ReadBack(db_); }
  // The process ends at once: nothing unflushed reaches the disk.
  Kept Kill() {
    app_.reset();
    return ReadBack(db_);
  }

private:
  fs::path db_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  std::unique_ptr<Application> app_;
};

const Kept kBefore{"5000", -1};
const Kept kAfter{"3870.95", 1};

// Reads what a crash would keep at the end of each frame's work, just before the game settles:
// the moment a kill between the purchase and the end of its frame would find.
class DiskBeforeSettling final : public FrameHook {
public:
  explicit DiskBeforeSettling(fs::path db) : db_(std::move(db)) {}
  void OnDraw() override { seen.push_back(ReadBack(db_)); }
  std::vector<Kept> seen;

private:
  fs::path db_;
};

// Buying a ticket writes the money, then the level, both counted. Wherever in the cycle of 60
// counted writes the purchase falls, a crash keeps both writes or neither: the flush that the
// 60th write asks for waits until the purchase is done.
TEST(ACrashDuringAPurchase, NeverKeepsTheMoneyPaidWithoutTheTicket) {
  TempDir dir{"purchase"};
  ABuyingGame game(dir);
  for (int count = 0; count < SaveManager::_Int_MaxSaveCount; ++count) {
    SCOPED_TRACE("counted writes before the purchase: " + std::to_string(count));
    game.ReadyToBuy();
    game.App().Context().Get<RunStatics>()._Int_SaveCount = count;
    DiskBeforeSettling probe(game.Db());
    game.App().GetEngine().AddHook(&probe);
    game.Tap(kBuyTicket1);
    game.App().GetEngine().RemoveHook(&probe);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0], kBefore) << "a crash inside the frame of the purchase";
    // The last position, where the money is the 60th write, ends with a real crash.
    const bool last = count + 1 == SaveManager::_Int_MaxSaveCount;
    const Kept kept = last ? game.Kill() : game.OnDisk();
    // Once the purchase made the 60th write, the flush it asked for has run. It counts three:
    // the money, the level, and the count of the first tutorial task (upgrade a ticket).
    EXPECT_EQ(kept, count + 3 >= SaveManager::_Int_MaxSaveCount ? kAfter : kBefore) << "a crash after the frame";
  }
}

}  // namespace
