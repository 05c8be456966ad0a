#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/CoinAnimationTuning.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scratch/Coin.h"
#include "scratch/CoinAnimation.h"
#include "scratch/CoinContainer.h"
#include "PresentationScene.h"

namespace {

// A room with the main camera, the two bag icons and the bursts, coins dressed with images.
class CoinAnimationTest : public PresentationScene {
protected:
  void Build(CoinAnimationTuning t = Tuning()) {
    Load([this, t](Room& room) {
      GameObject& cam = room.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.AddComponent<Camera>();
      auto bag = [&room](const char* name, Vec2 pos) {
        RectTransform& r = room.CreateObject(name).AddComponent<RectTransform>();
        r.SetAnchoredPosition(pos);
        r.SetSizeDelta({60, 60});
        return &r;
      };
      GameObject& obj = room.CreateObject("CoinAnimation");
      obj.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
      canim = &obj.AddComponent<CoinAnimation>();
      canim->ApplyTuning(t);
      canim->_Rtr_MoneyBag = bag("_Rtr_MoneyBag", {-300, 560});
      canim->_Rtr_GemBag = bag("_Rtr_GemBag", {200, 560});
      canim->_CoinTemplate = [&room](GameObject& parent) -> Coin& {
        GameObject& o = room.CreateObject("Coin", &parent);
        o.AddComponent<RectTransform>();
        Coin& c = o.AddComponent<Coin>();
        c._Image = &o.AddComponent<Image>();
        return c;
      };
    });
  }
  // Looks 1, 50, 2500 and gems 1, 25, 50, short times, a cap of 30.
  static CoinAnimationTuning Tuning() {
    CoinAnimationTuning t;
    t._Arr_CoinSprite = {"C0", "C1", "C2"};
    t._Arr_GemSprite = {"G0", "G1", "G2"};
    t._Int_MAXCoinCount = 30;
    t._Int_DefaultCoinCount = 40;
    t._Int_DefaultContainerCount = 2;
    return t;
  }
  std::vector<std::string> Looks(const std::vector<Coin*>& coins) const {
    std::vector<std::string> looks;
    for (const Coin* c : coins) looks.emplace_back(c->Sprite());
    return looks;
  }
  int ActiveCoins() const {
    int n = 0;
    for (const Coin* c : canim->CoinPool()) n += c->GetGameObject().ActiveSelf() ? 1 : 0;
    return n;
  }
  int ActiveContainers() const {
    int n = 0;
    for (const GameObject* c : canim->ContainerPool()) n += c->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Frames until no burst runs; fails past `most`.
  int RunUntilIdle(int most = 2000) {
    int frames = 0;
    while (ActiveContainers() > 0 && frames < most) {
      Frames(1);
      ++frames;
    }
    EXPECT_LT(frames, most) << "the burst never ended";
    return frames;
  }
  // Frames from the launch of a one-coin burst to the first frame of its flight to the bag.
  int FramesToFlight() {
    canim->ShowCoinAnimation({0, -4}, 1);
    const Coin& coin = *canim->CoinPool()[0];
    int frames = 0;
    // Before the flight the coin's step count stays 0 (a fresh coin has made no flight yet).
    while (coin.GetFrameCount() == 0 && frames < 1000) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  CoinAnimation* canim = nullptr;
};

struct Breakdown {
  const char* name;
  double money;
  int cap;
  std::vector<std::string> shown;  // the looks of the shown sprites, in order
};

void PrintTo(const Breakdown& b, std::ostream* os) { *os << b.name; }

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<std::string> N(const char* look, int n) { return std::vector<std::string>(static_cast<size_t>(n), look); }

class CoinBreakdown : public CoinAnimationTest, public ::testing::WithParamInterface<Breakdown> {};

TEST_P(CoinBreakdown, ShowsHalfTheGreedyCoinsLargestFirst) {
  const Breakdown& b = GetParam();
  CoinAnimationTuning t = Tuning();
  t._Int_MAXCoinCount = b.cap;
  Build(t);
  EXPECT_EQ(Looks(canim->GetFreeCoins(b.money)), b.shown);
  EXPECT_EQ(ActiveCoins(), static_cast<int>(b.shown.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CoinBreakdown,
    ::testing::Values(
        // Four 2500-coins: two of them show.
        Breakdown{"ten_thousand", 10000, 30, N("C2", 2)},
        // Two 50-coins and 49 1-coins, 51 in all: 25 show, the two 50-coins first.
        Breakdown{"hundred_forty_nine", 149, 30, Then(N("C1", 2), N("C0", 23))},
        Breakdown{"hundred_forty_nine_capped", 149, 10, Then(N("C1", 2), N("C0", 8))},
        Breakdown{"one_and_a_half", 1.5, 30, N("C0", 1)},
        Breakdown{"exactly_fifty", 50, 30, N("C1", 1)},
        Breakdown{"three_coins_of_one", 3, 30, N("C0", 1)},
        // Below 1 the breakdown is empty; one coin of the smallest look stands for it.
        Breakdown{"below_one", 0.67, 30, N("C0", 1)},
        Breakdown{"a_hair_above_zero", 1e-9, 30, N("C0", 1)},
        // Far beyond any count: a full burst of the largest look, and no overflow on the way.
        Breakdown{"astronomical", 1e300, 30, N("C2", 30)},
        Breakdown{"infinite", std::numeric_limits<double>::infinity(), 30, N("C2", 30)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoinAnimationTest, GemsShowOneSpritePerGemOfTheBreakdown) {
  Build();
  EXPECT_EQ(Looks(canim->GetFreeGems(100)), N("G2", 2));
  EXPECT_EQ(Looks(canim->GetFreeGems(26)), Then(N("G1", 1), N("G0", 1)));
  EXPECT_EQ(Looks(canim->GetFreeGems(3)), N("G0", 3));
  // 1000 gems are twenty 50-gem sprites, without halving.
  EXPECT_EQ(Looks(canim->GetFreeGems(1000)), N("G2", 20));
  // The cap holds for gems too.
  EXPECT_EQ(canim->GetFreeGems(5000).size(), 30u);
}

TEST_F(CoinAnimationTest, NothingToShowStartsNoBurst) {
  Build();
  for (double money : {0.0, -5.0, -1e-9, std::numeric_limits<double>::quiet_NaN()}) {
    canim->ShowCoinAnimation({0, 0}, money);
    EXPECT_EQ(ActiveContainers(), 0) << money;
    EXPECT_EQ(ActiveCoins(), 0) << money;
  }
  for (int gem : {0, -3}) {
    canim->ShowGemAnimation({0, 0}, gem);
    EXPECT_EQ(ActiveContainers(), 0) << gem;
    EXPECT_EQ(ActiveCoins(), 0) << gem;
  }
}

TEST_F(CoinAnimationTest, PoolsGrowByExactlyWhatABurstIsMissingAndNeverShrink) {
  CoinAnimationTuning t = Tuning();
  t._Int_DefaultCoinCount = 5;
  t._Int_DefaultContainerCount = 1;
  Build(t);
  ASSERT_EQ(canim->CoinPool().size(), 5u);
  canim->ShowCoinAnimation({0, 0}, 149);  // 25 sprites
  EXPECT_EQ(canim->CoinPool().size(), 25u);
  EXPECT_EQ(canim->ContainerPool().size(), 1u);
  canim->ShowCoinAnimation({1, 0}, 10000);  // 2 more, while the first still flies
  EXPECT_EQ(canim->CoinPool().size(), 27u);
  EXPECT_EQ(canim->ContainerPool().size(), 2u);
  EXPECT_EQ(ActiveCoins(), 27);
  RunUntilIdle();
  EXPECT_EQ(ActiveCoins(), 0);
  EXPECT_EQ(canim->CoinPool().size(), 27u);
  // Free coins are used again before anything new is made.
  canim->ShowCoinAnimation({0, 0}, 149);
  canim->ShowGemAnimation({0, 0}, 2);
  EXPECT_EQ(canim->CoinPool().size(), 27u);
  EXPECT_EQ(canim->ContainerPool().size(), 2u);
  RunUntilIdle();
  EXPECT_EQ(canim->CoinPool().size(), 27u);
}

TEST_F(CoinAnimationTest, AFinishedBurstGivesItsCoinsBackToTheAnimation) {
  Build();
  canim->ShowCoinAnimation({0, -4}, 149);
  const GameObject* container = canim->ContainerPool().front();
  ASSERT_TRUE(container->ActiveSelf());
  for (const Coin* c : canim->CoinPool()) {
    if (c->GetGameObject().ActiveSelf()) {
      EXPECT_EQ(c->GetGameObject().Parent(), container);
    }
  }
  RunUntilIdle();
  for (const Coin* c : canim->CoinPool()) {
    EXPECT_FALSE(c->GetGameObject().ActiveSelf());
    EXPECT_EQ(c->GetGameObject().Parent(), &canim->GetGameObject());
    EXPECT_EQ(c->Position(), (Vec2{0, 0}));
  }
}

// The whole flight of one burst: where it starts, that it falls to the floor before anything
// flies, and that every coin ends its flight at the bag's world point.
TEST_F(CoinAnimationTest, CoinsSpringUpFromAboveThePointAndLandInTheBag) {
  CoinAnimationTuning t = Tuning();
  t._Float_MinDelta = t._Float_MaxDelta = 0.0f;  // straight up and down
  Build(t);
  const Vec2 from{1.0f, -4.0f};
  canim->ShowCoinAnimation(from, 10000);  // two sprites
  const Coin& first = *canim->CoinPool()[0];
  const Coin& second = *canim->CoinPool()[1];
  // The first step is made at once, from 5 units above the point.
  EXPECT_FLOAT_EQ(first.Position().x, from.x);
  EXPECT_GT(first.Position().y, from.y + CoinAnimation::kStartAbove);
  const Camera& camera = *canim->MainCamera();
  const Vec2 bagScreen = canim->_Rtr_MoneyBag->ScreenCenter();
  const Vec2 bag = camera.ScreenToWorld({bagScreen.x, bagScreen.y - 10.0f});
  float lowest = first.Position().y;
  Vec2 lastSeen[2];
  while (canim->ContainerPool().front()->ActiveSelf()) {
    lastSeen[0] = first.Position();
    lastSeen[1] = second.Position();
    if (first.GetFrameCount() == 0) lowest = std::min(lowest, first.Position().y);
    Frames(1);
  }
  // It reached the floor before it left for the bag, and both coins arrived where the bag is.
  EXPECT_LT(lowest, from.y + CoinAnimation::kStartAbove - t._Float_Target_y);
  for (const Vec2& p : lastSeen) {
    EXPECT_NEAR(p.x, bag.x, 1e-3f);
    EXPECT_NEAR(p.y, bag.y, 1e-3f);
  }
  // The sprite stands where the camera sees its world point.
  EXPECT_NE(first.Sprite(), "");
}

TEST_F(CoinAnimationTest, GemsFlyToTheGemBag) {
  CoinAnimationTuning t = Tuning();
  Build(t);
  canim->ShowGemAnimation({0, -4}, 1);
  const Coin& gem = *canim->CoinPool()[0];
  EXPECT_EQ(gem.Sprite(), "G0");
  const Vec2 bagScreen = canim->_Rtr_GemBag->ScreenCenter();
  const Vec2 bag = canim->MainCamera()->ScreenToWorld({bagScreen.x, bagScreen.y - 10.0f});
  Vec2 last;
  while (canim->ContainerPool().front()->ActiveSelf()) {
    last = gem.Position();
    Frames(1);
  }
  EXPECT_NEAR(last.x, bag.x, 1e-3f);
  EXPECT_NEAR(last.y, bag.y, 1e-3f);
}

TEST_F(CoinAnimationTest, TheRestLastsItsFramesAndNoRestFliesRightAfterTheLastBounce) {
  // The burst's own random numbers start the same in every room, so the two rooms below fly the
  // same launch and bounces and differ only in the rest.
  int flight[3] = {};
  const int rests[3] = {0, 7, 400};
  for (int i = 0; i < 3; ++i) {
    CoinAnimationTuning t = Tuning();
    t._Int_StayFrame = rests[i];
    Build(t);
    if (i < 2) {
      flight[i] = FramesToFlight();
      continue;
    }
    // A rest longer than the whole fall: the frame in which the last bounce comes down is the
    // frame in which the coin last drops below the floor.
    canim->ShowCoinAnimation({0, -4}, 1);
    const Coin& coin = *canim->CoinPool()[0];
    const float floor = -4.0f + CoinAnimation::kStartAbove - t._Float_Target_y;
    bool below = coin.Position().y < floor;
    int lastLanding = below ? 0 : -1;
    for (int frame = 1; frame <= 300; ++frame) {
      Frames(1);
      const bool now = coin.Position().y < floor;
      if (now && !below) lastLanding = frame;
      below = now;
    }
    ASSERT_GT(lastLanding, 0);
    EXPECT_EQ(coin.GetFrameCount(), 0) << "still resting";
    flight[2] = lastLanding;
  }
  EXPECT_EQ(flight[0], flight[2]) << "with no rest the flight starts in the frame of the last landing";
  EXPECT_EQ(flight[1], flight[0] + 7);
}

}  // namespace
