/*
 * Checks that the game's rooms are built with every reference they require, and that a missing one
 * is reported in a single readable line. The application is started for each test; references are
 * then set to null or a list is shortened directly in the live room. FirstMissing returns the line
 * for the first gap, or an empty text for a complete room, and Check throws that same line as a
 * runtime_error. Tests that go on using the room must put back what they took.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Application.h"
#include "app/LaunchOptions.h"
#include "core/GameManager.h"
#include "core/Lottery.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Room.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/services/ScriptedShell.h"
#include "platform/time/SimulatedClock.h"
#include "presentation/NoticeView_YorN.h"
#include "rooms/RequiredReferences.h"
#include "scratch/PrizeEffect.h"
#include "scratch/SoundControl.h"
#include "tabs/Cell_Friend.h"
#include "tabs/Cell_Lottery.h"
#include "tabs/Friend.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

// The references every room of the game is built with, checked once when it is built.
namespace {
namespace fs = std::filesystem;

class RequiredReferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The test's name and the process id make the directory unique, so tests running at the same
    // time do not share stored data.
    dir_ = fs::temp_directory_path() /
           ("sg-required-refs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same name and id may have left, since stored progress
    // would be loaded at the start.
    fs::remove_all(dir_);
    options_.headless = true;
    options_.dataDir = dir_;
    app_ = std::make_unique<Application>(options_, clock_, network_, shell_, 1);
    app_->UseGameServices(std::make_unique<ScriptedGameServices>());
    app_->Start();
  }
  void TearDown() override {
    // The application goes first, so that it no longer uses the directory when that is deleted.
    app_.reset();
    fs::remove_all(dir_);
  }
  Room& GetRoom() { return *app_->GetEngine().CurrentRoom(); }
  GameManager& Gm() { return *GetRoom().Instance<GameManager>(); }
  // Finds a controller by path and type. It throws instead of using ASSERT, which needs a function
  // returning void; a wrong path thus fails the test with its name rather than through a null
  // reference.
  template <class T>
  T& At(const std::string& path) {
    GameObject* o = GetRoom().Find(path);
    if (!o || !o->GetComponent<T>()) throw std::runtime_error("no such controller: " + path);
    return *o->GetComponent<T>();
  }

  fs::path dir_;
  LaunchOptions options_;
  SimulatedClock clock_;
  ScriptedNetwork network_;
  ScriptedShell shell_;
  std::unique_ptr<Application> app_;
};

TEST_F(RequiredReferencesTest, EveryRoomOfTheGameIsBuiltWithAllOfThem) {
  for (int index = 0; index < 3; ++index) {
    // The start has already loaded room 0, so only rooms 1 and 2 are loaded here.
    if (index > 0) app_->GetEngine().LoadRoomNow(index);
    // Stops the test if the load did not lead to the expected room; otherwise the same room could
    // be checked three times.
    ASSERT_EQ(GetRoom().Index(), index);
    EXPECT_EQ(RequiredReferences::FirstMissing(GetRoom()), "") << "room " << index;
  }
}

// Each case takes one reference away and puts it back; the line names the object (by a path
// that finds it) and the field.
TEST_F(RequiredReferencesTest, OneMissingReferenceIsNamedInOneLine) {
  // Pairs the expected line with an action that makes the gap. That action returns its own undo,
  // so each case knows how to restore exactly what it changed.
  struct Case {
    const char* line;
    std::function<std::function<void()>()> takeAway;  // returns how to put it back
  };
  // Works for a pointer field of any type, because it takes the field itself by reference.
  auto clear = [](auto*& field) -> std::function<void()> {
    auto* kept = field;
    field = nullptr;
    // The reference leads to the room's own field, not to a local copy, so it remains usable after
    // this function returns. The object, or the list holding the field, must stay in place until
    // then.
    return [&field, kept] { field = kept; };
  };
  // The cases cover plain fields, elements of lists, fields of objects inside lists, and one list
  // of the wrong length. Nothing is changed while the table is built; each gap is made only when
  // its takeAway runs.
  const Case cases[] = {
      {"room 0: GameManager._Lottery is not set", [&] { return clear(Gm()._Lottery); }},
      {"room 0: GameManager._SoundControl is not set", [&] { return clear(Gm()._SoundControl); }},
      {"room 0: Lottery._GameManager is not set", [&] { return clear(At<Lottery>("Canvas/Lottery")._GameManager); }},
      {"room 0: _Arr_PrizeEffect[1]._Stamp is not set",
       [&] { return clear(At<PrizeEffect>("Lottery/_Arr_PrizeEffect[1]")._Stamp); }},
      {"room 0: SoundControl._Ads_Stamp is not set", [&] { return clear(At<SoundControl>("SoundControl")._Ads_Stamp); }},
      {"room 0: TapView._Arr_Tap[2] is not set",
       [&] { return clear(At<TapView>("TapView")._Arr_Tap[2]); }},
      {"room 0: _Arr_Cell[1]._GamaManager is not set",
       [&] { return clear(At<Cell_Lottery>("TapView/_Arr_Tap[0]/_Arr_Cell[1]")._GamaManager); }},
      {"room 0: GameManager._Arr_Friends[2] is not set", [&] { return clear(Gm()._Arr_Friends[2]); }},
      {"room 0: _Arr_Friends[1]._Text_Income is not set", [&] { return clear(At<Friend>("_Arr_Friends[1]")._Text_Income); }},
      {"room 0: TapViewCanvas/TapView/_Rtr_Target/_Arr_Tap[2]/Viewport/Content/_Arr_Cell[3]._Btn_ClassUp is not set",
       [&] { return clear(At<Cell_Friend>("TapView/_Arr_Tap[2]/_Arr_Cell[3]")._Btn_ClassUp); }},
      {"room 0: NoticeView_YorN._GameManager is not set",
       [&] { return clear(At<NoticeView_YorN>("NoticeView_YorN")._GameManager); }},
      {"room 0: Lottery._Arr_ImageSlot holds 5, not 6",
       [&]() -> std::function<void()> {
         // Here the list itself is shortened, from 6 entries to 5, instead of setting an entry to
         // null. The undo appends the same image, which puts it back in its old last place.
         auto& slots = At<Lottery>("Lottery")._Arr_ImageSlot;
         Image* last = slots.back();
         slots.pop_back();
         return [&slots, last] { slots.push_back(last); };
       }},
  };
  for (const Case& c : cases) {
    // Only one gap may exist at a time. FirstMissing reports a single line, so a gap left from an
    // earlier case could hide the one under test.
    const std::function<void()> putBack = c.takeAway();
    EXPECT_EQ(RequiredReferences::FirstMissing(GetRoom()), c.line);
    putBack();
    // Proves that the undo worked before the next case starts, and names the case if it did not.
    EXPECT_EQ(RequiredReferences::FirstMissing(GetRoom()), "") << "after putting back: " << c.line;
  }
}

TEST_F(RequiredReferencesTest, TheCheckStopsWithThatLine) {
  // Not put back, because the next test starts an application of its own.
  Gm()._MPSMeter = nullptr;
  try {
    RequiredReferences::Check(GetRoom());
    // Reached only if Check returns normally. FAIL records the failure and leaves the test, so a
    // check that lets the gap through cannot pass unnoticed.
    FAIL() << "a room without its income meter passed the check";
  } catch (const std::runtime_error& e) {
    // The exception carries the line unchanged, with nothing added before or after it.
    EXPECT_STREQ(e.what(), "room 0: GameManager._MPSMeter is not set");
  }
}

}  // namespace
