/*
 * Checks the floating text that announces a payout: the wording of the amount, then the running
 * effect with its stamp, sound and first-prize celebration. The fixture builds one ticket whose
 * effects all point at the same stamp and celebration animator, and calls go either straight to an
 * effect or through the ticket, which picks an idle one. An effect turns busy when its text is set
 * and is released by its own animation or by being hidden. Time moves only when a test runs
 * frames, so states can be checked at exact steps.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "support/RoomStandIns.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scratch/BuffManager.h"
#include "scratch/PrizeEffect.h"
#include "scratch/SoundControl.h"
#include "scratch/Stamp.h"
#include "support/ExampleTicket.h"
#include "PresentationScene.h"

namespace {

// Grades 0 to 2 lose the tax rate less the Int stat, in percent: 1000 at 33 with Int 10 keeps 77%,
// so 770. An Int above the rate turns the tax into a bonus, as 100 with Int 40 gives 107. From
// grade 3 on the prize is shown whole and Int is ignored. Amounts in the thousands are shortened
// with a "t", so 150000 less 28% reads 108t.
TEST(PrizeEffectText, ShowsTheTaxedAmountAndTheIntOnlyOnTheTopGrades) {
  const struct {
    int grade;
    double prize;
    int intStat;
    int taxRate;
    const char* text;
  } cases[] = {
      {5, 100, 0, 33, "+ 100"},          {3, 100, 12, 33, "+ 100"},       {4, 2500, 0, 33, "+ 2.5t"},
      {2, 100, 0, 33, "+ 67(+0%)"},      {1, 100, 0, 33, "+ 67(+0%)"},    {0, 1000, 10, 33, "+ 770(+10%)"},
      {0, 100, 33, 33, "+ 100(+33%)"},   {2, 100, 40, 33, "+ 107(+40%)"}, {1, 150000, 5, 33, "+ 108t(+5%)"},
      {2, 0.5, 0, 0, "+ 0.5(+0%)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrizeEffect::PrizeText(c.grade, c.prize, c.intStat, c.taxRate), c.text)
        << "grade " << c.grade << " prize " << c.prize << " Int " << c.intStat;
}

LotteryInfo Ticket() { return ExampleTicket(0, 3); }

// A ticket with three prize texts, one stamp and one celebration, as the room lays them out; the
// game manager only lends its tax rate, Int stat, buffs and sound player (it never starts).
class PrizeEffectTest : public PresentationScene {
protected:
  static constexpr int kEffects = 3;

  // The room is built in dependency order: manager, buffs and sound first, then the ticket with
  // its stamp and celebration, and the effects last because they hold pointers to all of these.
  void SetUp() override {
    // The ticket reads its level from the store when it is set up.
    dir_ = std::filesystem::temp_directory_path() /
           ("sg-prize-effect-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    // The name carries the test and the process id, so tests running side by side don't share a
    // store. Leftovers under the same name are cleared, since an old store could change the level
    // the ticket reads.
    std::filesystem::remove_all(dir_);
    prefs_ = PreferenceStore::Open(dir_ / "prefs.db");
    ctx.SetPrefs(prefs_.get());
    Load([this](Room& room) {
      GameObject& gmObj = room.CreateObject("GameManager");
      // Switched off before the component is added, so the manager has no active frame in which to
      // start.
      gmObj.SetActive(false);
      gm = &gmObj.AddComponent<GameManager>();
      buf = &room.CreateObject("BuffManager").AddComponent<BuffManager>();
      gm->_BufManager = buf;
      GameObject& soundObj = room.CreateObject("SoundControl");
      sound = &soundObj.AddComponent<SoundControl>();
      sound->_Ads_Stamp = &room.CreateObject("_Ads_Stamp", &soundObj).AddComponent<AudioSource>();
      sound->_Ads_Stamp->SetClip(&stampClip_);
      gm->_SoundControl = sound;

      GameObject& ticket = room.CreateObject("Lottery");
      ticket.AddComponent<RectTransform>();
      lottery = &ticket.AddComponent<Lottery>();
      room.CreateObject("_Image_Frame", &ticket).AddComponent<Image>();
      GameObject& stampObj = room.CreateObject("Stamp", &ticket);
      stamp = &stampObj.AddComponent<Stamp>();
      stamp->_Image_Stamp = &room.CreateObject("_Image_Stamp", &stampObj).AddComponent<Image>();
      stamp->_Animator = &stampObj.AddComponent<Animator>(Controller("stamp"));
      lottery->_Stamp = stamp;
      GameObject& burst = room.CreateObject("_Animator_1stPrize", &ticket);
      burst.AddComponent<Image>();
      celebration = &burst.AddComponent<Animator>(Controller("first_prize"));
      // The order of creation is the order in the ticket's array, and so the order in which idle
      // effects are picked. As children of the ticket they also start out behind one another in
      // this order, after the stamp and the celebration.
      for (int i = 0; i < kEffects; ++i) {
        GameObject& e = room.CreateObject("_Arr_PrizeEffect[" + std::to_string(i) + "]", &ticket);
        e.AddComponent<RectTransform>();
        PrizeEffect& fx = e.AddComponent<PrizeEffect>();
        fx._GameManager = gm;
        fx._Text_PrizeText = &room.CreateObject("_Text_PrizeText", &e).AddComponent<Text>();
        fx._Animator = &e.AddComponent<Animator>(Controller("prize_effect"));
        fx._Animator_1stPrize = celebration;
        fx._Stamp = stamp;
        lottery->_Arr_PrizeEffect.push_back(&fx);
      }
      gm->_Lottery = lottery;
      AddRoomStandIns(room, *gm);
    });
    // The store has to be in the context by now. The single frame afterwards gives each test a
    // room that has already run once.
    lottery->InitWithLotteryInfo(ticket_);
    Frames(1);
  }

  PrizeEffect& Effect(int i) { return *lottery->_Arr_PrizeEffect[static_cast<size_t>(i)]; }
  // One flag per effect in array order: {true, false, false} means that just the first is running.
  std::vector<bool> Busy() {
    std::vector<bool> out;
    for (PrizeEffect* e : lottery->_Arr_PrizeEffect) out.push_back(e->GetIsAnimating());
    return out;
  }

  // The room goes here and not just in the base destructor, which runs after this class's members
  // are destroyed: the stamp's audio source still points at stampClip_. The context lets go of the
  // store before it is closed, and the files are deleted last.
  void TearDown() override {
    engine.UnloadRoom();
    ctx.SetPrefs(nullptr);
    prefs_.reset();
    std::filesystem::remove_all(dir_);
  }

  AudioClip stampClip_{"Stamp", 1, std::vector<float>(4410, 0.1f), false};
  std::filesystem::path dir_;
  std::unique_ptr<PreferenceStore> prefs_;
  LotteryInfo ticket_ = Ticket();
  GameManager* gm = nullptr;
  BuffManager* buf = nullptr;
  SoundControl* sound = nullptr;
  Lottery* lottery = nullptr;
  Stamp* stamp = nullptr;
  Animator* celebration = nullptr;
};

TEST_F(PrizeEffectTest, APrizeFloatsInFrontWithItsStampAndItsSound) {
  PrizeEffect& fx = Effect(0);
  EXPECT_EQ(fx._Text_PrizeText->GetColor().a, 0.0f);  // idle texts are not seen
  fx.SetPrizeText(4, 50);
  EXPECT_TRUE(fx.GetIsAnimating());
  EXPECT_EQ(fx._Text_PrizeText->GetText(), "+ 50");
  // The stamp was created before the celebration and the effects, so it can be the last child only
  // if showing it moved it there.
  EXPECT_EQ(lottery->GetGameObject().Children().back(), &stamp->GetGameObject());
  EXPECT_TRUE(fx._Animator->IsInState("GetPrize"));
  EXPECT_TRUE(stamp->_Animator->IsInState("Stamp_4"));
  EXPECT_TRUE(sound->_Ads_Stamp->IsPlaying());
  // The effect went to the front first; the stamp, shown after it, lands on top of it.
  const std::vector<GameObject*>& order = lottery->GetGameObject().Children();
  EXPECT_EQ(order[order.size() - 2], &fx.GetGameObject());
  Frames(3);
  EXPECT_GT(fx._Text_PrizeText->GetColor().a, 0.0f);
  EXPECT_TRUE(celebration->IsInState("Idle"));
}

// Grade 0 is the first prize. Grade 1 goes first and must leave the shared celebration idle, so
// the later change of state can come only from the grade 0 call.
TEST_F(PrizeEffectTest, OnlyTheFirstPrizeSetsOffTheCelebration) {
  Effect(0).SetPrizeText(1, 10);
  Frames(1);
  EXPECT_TRUE(celebration->IsInState("Idle"));
  Effect(1).SetPrizeText(0, 10);
  Frames(1);
  EXPECT_TRUE(celebration->IsInState("Celebrate"));
  EXPECT_EQ(Effect(1)._Text_PrizeText->GetText(), "+ 6.7(+0%)");
}

// Doubling applies to taxed and untaxed grades alike: 100 becomes 200, of which 67% is 134 at
// grade 2, while grade 5 shows all 200. The buff is read when the text is set, so clearing the
// count brings the next effect back to 100.
TEST_F(PrizeEffectTest, DoubleIncomeDoublesTheShownAmount) {
  buf->_Int_BufCount_DoubleIncome = 5;
  Effect(0).SetPrizeText(2, 100);
  EXPECT_EQ(Effect(0)._Text_PrizeText->GetText(), "+ 134(+0%)");
  Effect(1).SetPrizeText(5, 100);
  EXPECT_EQ(Effect(1)._Text_PrizeText->GetText(), "+ 200");
  buf->_Int_BufCount_DoubleIncome = 0;
  Effect(2).SetPrizeText(5, 100);
  EXPECT_EQ(Effect(2)._Text_PrizeText->GetText(), "+ 100");
}

TEST_F(PrizeEffectTest, TheEffectIsFreedByTheEventAtTheEndOfItsAnimation) {
  PrizeEffect& fx = Effect(0);
  fx.SetPrizeText(3, 10);
  // "GetPrize" lasts 1.2 s: 19 frames of a sixteenth do not reach its end, the 20th does.
  Frames(19);
  // 19 frames make 1.1875 s and 20 make 1.25 s, either side of the 1.2 s length.
  EXPECT_TRUE(fx.GetIsAnimating());
  EXPECT_TRUE(fx._Animator->IsInState("GetPrize"));
  Frames(1);
  EXPECT_FALSE(fx.GetIsAnimating());
  EXPECT_TRUE(fx._Animator->IsInState("Idle"));
  EXPECT_EQ(fx._Text_PrizeText->GetColor().a, 0.0f);
}

TEST_F(PrizeEffectTest, TheTicketUsesTheFirstIdleEffectAndNoneWhenAllAreBusy) {
  lottery->SetPrizeText();
  EXPECT_EQ(Busy(), (std::vector<bool>{true, false, false}));
  // This head start of four frames sets the first effect apart from the other two, so that it can
  // end alone further down.
  Frames(4);
  lottery->SetPrizeText();
  lottery->SetPrizeText();
  EXPECT_EQ(Busy(), (std::vector<bool>{true, true, true}));
  const std::string shown[] = {Effect(0)._Text_PrizeText->GetText(), Effect(1)._Text_PrizeText->GetText(),
                               Effect(2)._Text_PrizeText->GetText()};
  // A fourth payout finds none free: no text, but the next ticket is drawn all the same.
  lottery->_Int_HP = 0;
  // HP was put to 0 just before, so the 3 read next shows that this call drew a fresh ticket even
  // without a free effect.
  lottery->SetPrizeText();
  EXPECT_EQ(lottery->_Int_HP, 3);
  for (int i = 0; i < kEffects; ++i) EXPECT_EQ(Effect(i)._Text_PrizeText->GetText(), shown[i]) << i;
  // The first one ends first and is the first picked again.
  Frames(16);
  // The first effect has now run 4 + 16 = 20 frames and is past its 1.2 s; the others have run 16,
  // which is 1 s, and are still busy.
  EXPECT_EQ(Busy(), (std::vector<bool>{false, true, true}));
  lottery->SetPrizeText();
  EXPECT_EQ(Busy(), (std::vector<bool>{true, true, true}));
}

// Hiding an effect cuts its animation off before the closing event can free it, so the flag has to
// be cleared another way. Otherwise the effect would be lost to later payouts.
TEST_F(PrizeEffectTest, AHiddenEffectDoesNotStayBusy) {
  Effect(1).SetPrizeText(3, 10);
  Effect(1).GetGameObject().SetActive(false);
  Effect(1).GetGameObject().SetActive(true);
  EXPECT_FALSE(Effect(1).GetIsAnimating());
  lottery->SetPrizeText();
  EXPECT_EQ(Busy(), (std::vector<bool>{true, false, false}));
}

}  // namespace
