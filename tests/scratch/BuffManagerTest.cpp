#include <climits>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scratch/BuffManager.h"
#include "scratch/ScratchTestRoom.h"

namespace {

class BuffManagerTest : public ScratchTestRoom {
protected:
  // The room with a buff manager awarding 60, 45 and 30 seconds; counts stored beforehand are
  // what its start-up loads.
  void LaunchWithBuffs() {
    Launch([this](Room& room, GameManager& gm) {
      GameObject& obj = room.CreateObject("BuffManager");
      buffs_ = &obj.AddComponent<BuffManager>();
      buffs_->_GameManager = &gm;
      const auto icon = [&room](const char* name, Text*& timer) {
        GameObject& o = room.CreateObject(name);
        timer = &room.CreateObject(std::string(name) + "Timer", &o).AddComponent<Text>();
        timer->SetText("-");
        o.SetActive(false);
        return &o.AddComponent<Image>();
      };
      buffs_->_Image_AutoScratch = icon("Auto", buffs_->_Text_TimerAutoScratch);
      buffs_->_Image_CatScratch = icon("Cat", buffs_->_Text_TimerCatScratch);
      buffs_->_image_DoubleIncome = icon("Double", buffs_->_Text_TimerDoubleIncome);
      buffs_->ApplyTuning({._Int_MaxBufTime_AutoScratch = 60,
                           ._Int_MaxBufTime_CatScratch = 45,
                           ._Int_MaxBufTime_DoubleIncome = 30,
                           ._Float_AutoScratchFrame = 0.1f});
      gm._BufManager = buffs_;
    });
  }
  void Store(int autoScratch, int catScratch, int doubleIncome) {
    prefs_->SetInt("BUF_0", autoScratch);
    prefs_->SetInt("BUF_1", catScratch);
    prefs_->SetInt("BUF_2", doubleIncome);
  }

  BuffManager* buffs_ = nullptr;
};

TEST_F(BuffManagerTest, AwardsFollowTheIndexTableAndAddToTheTimeLeft) {
  const struct {
    const char* name;
    int autoLeft, catLeft, doubleLeft;  // stored before the start
    int index;
    bool isDouble;
    int autoAfter, catAfter, doubleAfter;
    const char* autoText;  // the auto timer label afterwards ("-": not written)
    const char* catText;
    const char* doubleText;
  } cases[] = {
      {"cat plain", 0, 0, 0, 0, false, 0, 45, 0, "-", "45s", "-"},
      {"auto plain", 0, 0, 0, 1, false, 60, 0, 0, "60s", "-", "-"},
      {"auto doubled on 30 left", 30, 0, 0, 1, true, 150, 0, 0, "150s", "-", "-"},
      {"double doubled", 0, 0, 0, 2, true, 0, 0, 60, "-", "-", "60s"},
      {"pack: six awards, label left alone", 0, 0, 10, 3, false, 0, 0, 190, "-", "-", "10s"},
      {"pack ignores doubling", 0, 0, 0, 3, true, 0, 0, 180, "-", "-", "-"},
      {"an index past the table", 5, 5, 5, 4, true, 5, 5, 5, "5s", "5s", "5s"},
      {"a negative index", 5, 5, 5, -1, false, 5, 5, 5, "5s", "5s", "5s"},
      {"a count below 0 in the store counts as none", -40, 0, 0, 1, false, 60, 0, 0, "60s", "-", "-"},
      // Awards add up without a limit, but a count must never wrap round to a negative one.
      {"the count stops at the top", INT_MAX - 10, 0, 0, 1, true, INT_MAX, 0, 0, "2147483647s", "-", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.autoLeft, c.catLeft, c.doubleLeft);
    LaunchWithBuffs();
    gm_->StartBuf(c.index, c.isDouble);
    EXPECT_EQ(buffs_->_Int_BufCount_AutoScratch, c.autoAfter);
    EXPECT_EQ(buffs_->_Int_BufCount_CatScratch, c.catAfter);
    EXPECT_EQ(buffs_->_Int_BufCount_DoubleIncome, c.doubleAfter);
    EXPECT_EQ(buffs_->_Text_TimerAutoScratch->GetText(), c.autoText);
    EXPECT_EQ(buffs_->_Text_TimerCatScratch->GetText(), c.catText);
    EXPECT_EQ(buffs_->_Text_TimerDoubleIncome->GetText(), c.doubleText);
    // Every award is in the store at once.
    EXPECT_EQ(prefs_->GetInt("BUF_0"), c.autoAfter);
    EXPECT_EQ(prefs_->GetInt("BUF_1"), c.catAfter);
    EXPECT_EQ(prefs_->GetInt("BUF_2"), c.doubleAfter);
  }
}

TEST_F(BuffManagerTest, TheCatBonusTakesPrecedenceOverAutoScratch) {
  const struct {
    int autoLeft, catLeft, doubleLeft;
    bool autoOn, catOn, doubleOn;
  } cases[] = {
      {0, 0, 0, false, false, false}, {10, 0, 0, true, false, false}, {10, 10, 0, false, true, false},
      {0, 10, 10, false, true, true}, {0, 0, 1, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.autoLeft) + " " + std::to_string(c.catLeft) + " " + std::to_string(c.doubleLeft));
    Store(c.autoLeft, c.catLeft, c.doubleLeft);
    LaunchWithBuffs();
    EXPECT_EQ(buffs_->BufIsOn_AutoScratch(), c.autoOn);
    EXPECT_EQ(buffs_->BufIsOn_CatScratch(), c.catOn);
    EXPECT_EQ(buffs_->BufIsOn_DoubleIncome(), c.doubleOn);
    // Each icon shows exactly while its count runs.
    EXPECT_EQ(buffs_->_Image_AutoScratch->GetGameObject().ActiveSelf(), c.autoLeft > 0);
    EXPECT_EQ(buffs_->_Image_CatScratch->GetGameObject().ActiveSelf(), c.catLeft > 0);
    EXPECT_EQ(buffs_->_image_DoubleIncome->GetGameObject().ActiveSelf(), c.doubleLeft > 0);
  }
}

TEST_F(BuffManagerTest, ASecondIsCountedOnlyAfterMoreThanOneSecondOfGameTime) {
  Store(0, 0, 5);
  LaunchWithBuffs();
  // Ten routine steps of a tenth of a second make one second; the count waits for more.
  RunFrames(59);
  EXPECT_EQ(buffs_->_Int_BufCount_DoubleIncome, 5);
  RunFrames(12);
  EXPECT_EQ(buffs_->_Int_BufCount_DoubleIncome, 4);
  EXPECT_EQ(buffs_->_Text_TimerDoubleIncome->GetText(), "4s");
  // The reset ends the bonus in memory and in the store at once: nothing a later counted
  // second stores can bring it back.
  buffs_->ResetBufCount();
  EXPECT_EQ(prefs_->GetInt("BUF_2", -1), 0);
  EXPECT_EQ(buffs_->_Int_BufCount_DoubleIncome, 0);
  RunFrames(70);
  EXPECT_EQ(prefs_->GetInt("BUF_2", -1), 0);
  buffs_->init();
  EXPECT_EQ(buffs_->_Int_BufCount_DoubleIncome, 0);
  EXPECT_FALSE(buffs_->_image_DoubleIncome->GetGameObject().ActiveSelf());
}

}  // namespace
