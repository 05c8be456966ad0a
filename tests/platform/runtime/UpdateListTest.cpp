#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"

// The engine calls Update and FixedUpdate only on the components in its lists of what takes part
// in a frame. These tests hold those lists to what a walk over every component in creation order,
// skipping the inactive and the unstarted ones, would do.
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFrameWithAStep = Time::kFixedDeltaTime;

using CallLog = std::vector<std::string>;

class Counter : public Component {
public:
  Counter(CallLog& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  void Update() override {
    log_.push_back(tag_);
    ++updates;
    if (onUpdate) {
      auto run = onUpdate;
      run();
    }
  }
  void FixedUpdate() override { ++fixedUpdates; }
  std::function<void()> onUpdate;
  int updates = 0;
  int fixedUpdates = 0;

private:
  CallLog& log_;
  std::string tag_;
};

// Has neither callback of its own, like most of the game's labels and images.
class Quiet : public Component {};

// Overrides Update out of reach of the type test: it must still be called.
class Hidden : public Component {
public:
  int updates = 0;

private:
  void Update() override { ++updates; }
};

// Gets its Update from a base in between.
class Middle : public Component {
public:
  int updates = 0;
  void Update() override { ++updates; }
};
class Leaf : public Middle {};
// Overrides again what a base in between overrides, and hands on to it.
class Outer : public Middle {
public:
  int outerUpdates = 0;
  void Update() override {
    ++outerUpdates;
    Middle::Update();
  }
};

struct UpdateList : ::testing::Test {
  AppContext ctx;
  Engine engine{ctx};
  CallLog log;
  std::vector<Counter*> c;
  std::vector<GameObject*> o;

  // `n` objects at the top level, each with a Counter tagged by its index.
  void Build(int n) {
    engine.Rooms().Register(0, "R", [this, n](Room& room) {
      for (int i = 0; i < n; ++i) {
        o.push_back(&room.CreateObject("o" + std::to_string(i)));
        c.push_back(&o.back()->AddComponent<Counter>(log, std::to_string(i)));
      }
    });
    engine.LoadRoomNow(0);
    engine.RunFrame(kFrame);
    log.clear();
  }
  CallLog Frame(double dt = kFrame) {
    log.clear();
    engine.RunFrame(dt);
    return log;
  }
};

TEST_F(UpdateList, AHiddenAndReshownComponentIsBackExactlyOnce) {
  Build(3);
  // Hidden and shown again between frames, in one frame, twice over, and through its parent.
  GameObject& parent = engine.CurrentRoom()->CreateObject("parent");
  o[1]->SetParent(&parent);
  for (int round = 0; round < 3; ++round) {
    o[1]->SetActive(false);
    o[1]->SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(Frame(), (CallLog{"0", "2"}));
    parent.SetActive(true);
    o[1]->SetActive(false);
    o[1]->SetActive(true);
    o[1]->SetActive(false);
    o[1]->SetActive(true);
    EXPECT_EQ(Frame(), (CallLog{"0", "1", "2"}));
    EXPECT_EQ(engine.UpdateListSize(), 3u);
  }
  // And hidden and shown from inside the walk, both behind and ahead of it.
  c[2]->onUpdate = [&] {
    o[0]->SetActive(false);
    o[0]->SetActive(true);
    o[2]->SetActive(false);
    o[2]->SetActive(true);
  };
  EXPECT_EQ(Frame(), (CallLog{"0", "1", "2"}));
  c[2]->onUpdate = nullptr;
  EXPECT_EQ(Frame(), (CallLog{"0", "1", "2"}));
  EXPECT_EQ(engine.UpdateListSize(), 3u);
  // Fixed steps see it once too.
  for (Counter* k : c) k->fixedUpdates = 0;
  Frame(kFrameWithAStep);
  for (Counter* k : c) EXPECT_EQ(k->fixedUpdates, 1);
}

// What an Update shows or hides is found the way a walk in creation order finds it: ahead of
// the walk it counts this frame, behind it from the next frame on.
TEST_F(UpdateList, ChangesDuringTheWalkCountAheadOfItNotBehind) {
  struct Case {
    const char* name;
    int actor;         // whose Update acts
    int target;        // on whom
    bool startHidden;  // the target is hidden before the frame and shown by the actor
    CallLog frame;     // the Updates of that frame
  };
  const Case cases[] = {
      {"shown ahead", 1, 3, true, {"0", "1", "2", "3"}},
      {"shown behind", 2, 0, true, {"1", "2", "3"}},
      {"hidden ahead", 1, 3, false, {"0", "1", "2"}},
      {"hidden behind", 2, 0, false, {"0", "1", "2", "3"}},
      {"hides itself", 1, 1, false, {"0", "1", "2", "3"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    AppContext context;
    Engine e(context);
    CallLog l;
    std::vector<GameObject*> objs;
    std::vector<Counter*> counters;
    e.Rooms().Register(0, "R", [&](Room& room) {
      for (int i = 0; i < 4; ++i) {
        objs.push_back(&room.CreateObject("o" + std::to_string(i)));
        counters.push_back(&objs.back()->AddComponent<Counter>(l, std::to_string(i)));
      }
    });
    e.LoadRoomNow(0);
    e.RunFrame(kFrame);  // all started
    if (tc.startHidden) {
      objs[static_cast<size_t>(tc.target)]->SetActive(false);
      e.RunFrame(kFrame);  // hidden for a whole frame: shown again, it has to find its place
    }
    const bool show = tc.startHidden;
    counters[static_cast<size_t>(tc.actor)]->onUpdate = [&, show] {
      counters[static_cast<size_t>(tc.actor)]->onUpdate = nullptr;
      objs[static_cast<size_t>(tc.target)]->SetActive(show);
    };
    l.clear();
    e.RunFrame(kFrame);
    EXPECT_EQ(l, tc.frame);
    // The next frame has everything shown where it stands.
    l.clear();
    e.RunFrame(kFrame);
    CallLog next;
    for (int i = 0; i < 4; ++i)
      if (objs[static_cast<size_t>(i)]->ActiveInHierarchy()) next.push_back(std::to_string(i));
    EXPECT_EQ(l, next);
  }
}

TEST_F(UpdateList, OnlyComponentsWithTheirOwnCallbacksAreListed) {
  Quiet* quiet = nullptr;
  Hidden* hidden = nullptr;
  Leaf* leaf = nullptr;
  engine.Rooms().Register(0, "R", [&](Room& room) {
    GameObject& g = room.CreateObject("g");
    quiet = &g.AddComponent<Quiet>();
    hidden = &g.AddComponent<Hidden>();
    leaf = &g.AddComponent<Leaf>();
    g.AddComponent<Counter>(log, "c");
  });
  engine.LoadRoomNow(0);
  engine.RunFrame(kFrameWithAStep);
  EXPECT_FALSE(engine.InUpdateList(*quiet));
  EXPECT_EQ(hidden->updates, 1);
  EXPECT_EQ(leaf->updates, 1);
  EXPECT_EQ(engine.UpdateListSize(), 3u);
  // Only the counter has a FixedUpdate of its own.
  EXPECT_EQ(engine.FixedUpdateListSize(), 1u);
}

// The frame calls each type's own override, whatever stands between it and Component; a hole
// left by a component hidden in the middle of the walk calls nothing, and one shown again before
// the walk reaches it is called there, once.
TEST_F(UpdateList, EachTypeGetsItsOwnOverrideOncePerFrame) {
  Counter* first = nullptr;
  Outer* outer = nullptr;
  Leaf* leaf = nullptr;
  GameObject* leafObject = nullptr;
  engine.Rooms().Register(0, "R", [&](Room& room) {
    first = &room.CreateObject("a").AddComponent<Counter>(log, "a");
    outer = &room.CreateObject("b").AddComponent<Outer>();
    leafObject = &room.CreateObject("c");
    leaf = &leafObject->AddComponent<Leaf>();
  });
  engine.LoadRoomNow(0);
  engine.RunFrame(kFrame);
  EXPECT_EQ(outer->outerUpdates, 1);
  EXPECT_EQ(outer->updates, 1);
  EXPECT_EQ(leaf->updates, 1);
  // Hidden ahead of the walk: skipped.
  first->onUpdate = [&] { leafObject->SetActive(false); };
  engine.RunFrame(kFrame);
  EXPECT_EQ(leaf->updates, 1);
  // Shown, hidden and shown again ahead of the walk, within one frame: called once.
  first->onUpdate = [&] {
    leafObject->SetActive(true);
    leafObject->SetActive(false);
    leafObject->SetActive(true);
  };
  engine.RunFrame(kFrame);
  EXPECT_EQ(leaf->updates, 2);
  first->onUpdate = nullptr;
  engine.RunFrame(kFrame);
  EXPECT_EQ(leaf->updates, 3);
  EXPECT_EQ(outer->outerUpdates, 4);
  EXPECT_EQ(outer->updates, 4);
  EXPECT_EQ(engine.UpdateListSize(), 3u);
}

TEST_F(UpdateList, DestroyedComponentsLeaveTheListAtOnce) {
  Build(3);
  c[0]->onUpdate = [&] {
    c[0]->onUpdate = nullptr;
    engine.CurrentRoom()->Destroy(*o[1]);
  };
  EXPECT_EQ(Frame(), (CallLog{"0", "2"}));
  EXPECT_EQ(Frame(), (CallLog{"0", "2"}));
  EXPECT_EQ(engine.UpdateListSize(), 2u);
}

// Starts run in creation order, pass after pass: what a Start makes, or shows behind the point
// its pass has reached, starts in the next pass.
TEST(StartOrder, PassesFollowCreationOrder) {
  AppContext ctx;
  Engine engine(ctx);
  CallLog log;
  struct Starter : Component {
    Starter(CallLog& l, std::string t) : log(l), tag(std::move(t)) {}
    void Start() override {
      log.push_back(tag);
      if (onStart) onStart();
    }
    CallLog& log;
    std::string tag;
    std::function<void()> onStart;
  };
  GameObject* early = nullptr;  // made before the starter that shows it
  GameObject* late = nullptr;   // made after it
  engine.Rooms().Register(0, "R", [&](Room& room) {
    early = &room.CreateObject("early");
    early->AddComponent<Starter>(log, "early");
    early->SetActive(false);
    Starter& b = room.CreateObject("b").AddComponent<Starter>(log, "b");
    room.CreateObject("c").AddComponent<Starter>(log, "c");
    late = &room.CreateObject("late");
    late->AddComponent<Starter>(log, "late");
    late->SetActive(false);
    room.CreateObject("d").AddComponent<Starter>(log, "d");
    b.onStart = [&] {
      early->SetActive(true);
      late->SetActive(true);
      engine.CurrentRoom()->CreateObject("made").AddComponent<Starter>(log, "made");
    };
  });
  engine.LoadRoomNow(0);
  engine.RunFrame(kFrame);
  EXPECT_EQ(log, (CallLog{"b", "c", "late", "d", "early", "made"}));
}

// The same on a list long enough that the walk reads ahead of itself: a change early in the
// walk, one close to its end and one that moves entries from the one part into the other.
TEST(UpdateListLong, ChangesDuringALongWalkCountAheadOfItNotBehind) {
  constexpr int kCount = 24;
  struct Case {
    const char* name;
    int actor;
    int target;
    bool startHidden;
  };
  const Case cases[] = {
      {"early shows far ahead", 1, 20, true},   {"early shows behind", 3, 0, true},
      {"early hides far ahead", 2, 21, false},  {"late shows the last", 20, 23, true},
      {"late shows early", 22, 4, true},        {"late hides the next", 21, 22, false},
      {"shows the next", 10, 11, true},         {"hides itself early", 0, 0, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    AppContext context;
    Engine e(context);
    CallLog l;
    std::vector<GameObject*> objs;
    std::vector<Counter*> counters;
    e.Rooms().Register(0, "R", [&](Room& room) {
      for (int i = 0; i < kCount; ++i) {
        objs.push_back(&room.CreateObject("o" + std::to_string(i)));
        counters.push_back(&objs.back()->AddComponent<Counter>(l, std::to_string(i)));
      }
    });
    e.LoadRoomNow(0);
    e.RunFrame(kFrame);
    GameObject& target = *objs[static_cast<size_t>(tc.target)];
    if (tc.startHidden) {
      target.SetActive(false);
      e.RunFrame(kFrame);
    }
    const bool show = tc.startHidden;
    Counter& actor = *counters[static_cast<size_t>(tc.actor)];
    actor.onUpdate = [&actor, &target, show] {
      actor.onUpdate = nullptr;
      target.SetActive(show);
    };
    // Expected: every one active before the frame, with the target counted only when the change
    // reaches it before the walk does.
    CallLog expected;
    for (int i = 0; i < kCount; ++i) {
      const bool before = !(tc.startHidden && i == tc.target);
      const bool counts = i == tc.target && i != tc.actor ? (i > tc.actor ? show : before) : before;
      if (counts) expected.push_back(std::to_string(i));
    }
    l.clear();
    e.RunFrame(kFrame);
    EXPECT_EQ(l, expected);
    l.clear();
    e.RunFrame(kFrame);
    CallLog next;
    for (int i = 0; i < kCount; ++i)
      if (objs[static_cast<size_t>(i)]->ActiveInHierarchy()) next.push_back(std::to_string(i));
    EXPECT_EQ(l, next);
    EXPECT_EQ(e.UpdateListSize(), next.size());
  }
}


// Many components shown, hidden, made and destroyed at random from inside Updates: every frame
// the Updates come in creation order, each at most once, and those active all frame long get
// exactly one.
TEST(UpdateListChurn, EveryFrameIsAWalkInCreationOrder) {
  AppContext ctx;
  Engine engine(ctx);
  Random random(7);
  CallLog log;
  std::vector<GameObject*> objs;
  std::map<std::string, int> order;  // tag -> creation rank
  std::set<GameObject*> touched;     // changed during the frame
  std::set<GameObject*> doomed;      // destroyed during the frame: gone after it
  int made = 0;
  std::function<void()> act;
  const auto make = [&](Room& room) {
    const std::string tag = std::to_string(made);
    order[tag] = made++;
    GameObject& g = room.CreateObject(tag);
    g.AddComponent<Counter>(log, tag).onUpdate = [&] { act(); };
    objs.push_back(&g);
  };
  engine.Rooms().Register(0, "R", [&](Room& room) {
    for (int i = 0; i < 40; ++i) make(room);
  });
  engine.LoadRoomNow(0);
  act = [&] {
    if (random.Range(0, 4) != 0) return;
    GameObject* g = objs[static_cast<size_t>(random.Range(0, static_cast<int32_t>(objs.size())))];
    if (g->Destroying()) return;
    touched.insert(g);
    switch (random.Range(0, 4)) {
      case 0: g->SetActive(!g->ActiveSelf()); break;
      case 1: make(*engine.CurrentRoom()); break;
      case 2:
        engine.CurrentRoom()->Destroy(*g);
        doomed.insert(g);
        break;
      default:
        g->SetActive(false);
        g->SetActive(true);
        break;
    }
  };
  int checked = 0;
  for (int frame = 0; frame < 300; ++frame) {
    std::vector<GameObject*> steady;  // active before the frame
    for (GameObject* g : objs)
      if (g->ActiveInHierarchy()) steady.push_back(g);
    touched.clear();
    log.clear();
    engine.RunFrame(kFrame);
    for (size_t k = 1; k < log.size(); ++k) ASSERT_LT(order[log[k - 1]], order[log[k]]) << "frame " << frame;
    for (GameObject* g : steady) {
      if (touched.count(g) || doomed.count(g)) continue;
      EXPECT_EQ(std::count(log.begin(), log.end(), g->Name()), 1) << g->Name() << " in frame " << frame;
      ++checked;
    }
    std::erase_if(objs, [&](GameObject* g) { return doomed.count(g) > 0; });
    doomed.clear();
  }
  EXPECT_GT(checked, 1000);  // the walk was not vacuous
  EXPECT_GT(made, 60);
}

}  // namespace
