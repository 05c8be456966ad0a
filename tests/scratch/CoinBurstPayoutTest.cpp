#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "platform/runtime/GameObject.h"
#include "scratch/Coin.h"
#include "scratch/CoinAnimation.h"
#include "ScratchTestRoom.h"

namespace {

// The payout asks for a burst of what it paid; the burst itself never touches the wallet.
class CoinBurstPayout : public ScratchTestRoom {
protected:
  void LaunchWithEmptyPools() {
    SetTicket(1);
    Launch([this](Room& room, GameManager& gm) {
      canim_ = &room.CreateObject("CoinAnimation").AddComponent<CoinAnimation>();
      canim_->_GameManager = &gm;
      canim_->_Arr_CoinSprite = {"C0", "C1", "C2"};
      canim_->_Int_DefaultCoinCount = 0;
      canim_->_Int_DefaultContainerCount = 0;
      gm._CoinAnimation = canim_;
    });
  }
  int ShownCoins() const {
    int n = 0;
    for (const Coin* c : canim_->CoinPool()) n += c->GetGameObject().ActiveSelf() ? 1 : 0;
    return n;
  }
  CoinAnimation* canim_ = nullptr;
};

TEST_F(CoinBurstPayout, APayoutWithEmptyPoolsCreditsTheWholePrizeAndShowsItsCoins) {
  LaunchWithEmptyPools();
  ASSERT_TRUE(canim_->CoinPool().empty());
  const double before = gm_->GetMoney();
  // One hit point: the first tap takes it, the next finds the ticket used up and pays.
  for (int tap = 0; tap < 3 && gm_->GetMoney() == before; ++tap) gm_->Scratch();
  const double paid = gm_->GetMoney() - before;
  ASSERT_GT(paid, 0.0);
  // The burst made what it needed and shows the payout's coins.
  EXPECT_EQ(canim_->ContainerPool().size(), 1u);
  EXPECT_GE(ShownCoins(), 1);
  EXPECT_EQ(static_cast<size_t>(ShownCoins()), canim_->CoinPool().size());
  // The whole flight to the bag, and the money stays as paid.
  for (int i = 0; i < 600 && canim_->ContainerPool().front()->ActiveSelf(); ++i) RunFrames(1);
  EXPECT_FALSE(canim_->ContainerPool().front()->ActiveSelf());
  EXPECT_DOUBLE_EQ(gm_->GetMoney() - before, paid);
}

}  // namespace
