#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "scratch/Comment_Player.h"
#include "scratch/ScratchTestRoom.h"

namespace {

// The avatar's remarks in a room of two general lines and, for class tier 0, `classLines` lines
// of its own; a line every second, up for half a second. No language: a line shows its key.
class CommentPlayerTest : public ScratchTestRoom {
protected:
  void Start(int classLines) {
    Launch([this, classLines](Room& room, GameManager& gm) {
      GameObject& bubble = room.CreateObject("_CommentUI");
      GameObject& owner = room.CreateObject("Comment");
      comment_ = &owner.AddComponent<Comment_Player>();
      comment_->_CommentUI = &bubble;
      comment_->_GameManager = &gm;
      comment_->_Int_MaxNumOfPublicComment = 2;
      comment_->_Arr_MaxNumOfComment = std::vector<int>(8, 1);
      comment_->_Arr_MaxNumOfComment[0] = classLines;
      comment_->_Float_MinTime = 1.0f;
      comment_->_Float_DisappearTime = 0.5f;
    });
    comment_->InitComment();
  }
  // Runs to the next line and returns its key.
  std::string NextLine() {
    const std::string before = comment_->LastKey();
    const size_t left = comment_->CommentKeys().size();
    for (int f = 0; f < 70; ++f) {
      RunFrames(1);
      if (comment_->CommentKeys().size() != left || comment_->LastKey() != before) break;
    }
    return comment_->LastKey();
  }
  bool BubbleShown() const { return comment_->_CommentUI->ActiveSelf(); }

  Comment_Player* comment_ = nullptr;
};

TEST_F(CommentPlayerTest, NoLineComesTwiceBeforeThePoolRunsDryThenANewPoolStarts) {
  Start(3);
  EXPECT_EQ(comment_->CommentKeys(), (std::vector<std::string>{"P_0", "P_1", "0_0", "0_1", "0_2"}));
  std::set<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    const std::string key = NextLine();
    EXPECT_TRUE(seen.insert(key).second) << "line " << i + 1 << " repeats " << key;
  }
  EXPECT_TRUE(comment_->CommentKeys().empty());
  // The sixth draws from a full pool again, so one of the five is left out of it only.
  const std::string sixth = NextLine();
  EXPECT_TRUE(seen.count(sixth)) << sixth;
  EXPECT_EQ(comment_->CommentKeys().size(), 4u);
}

TEST_F(CommentPlayerTest, ATierWithoutLinesOfItsOwnSaysGeneralLinesOnly) {
  Start(0);
  EXPECT_EQ(comment_->CommentKeys(), (std::vector<std::string>{"P_0", "P_1"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(NextLine().rfind("P_", 0), 0u);
}

TEST_F(CommentPlayerTest, TheFirstLineWaitsItsIntervalAndEachStaysUpForItsTime) {
  Start(3);
  RunFrames(55);
  EXPECT_FALSE(BubbleShown()) << "nothing is said before the first interval is over";
  RunFrames(10);
  EXPECT_TRUE(BubbleShown());
  RunFrames(35);
  EXPECT_FALSE(BubbleShown()) << "half a second later the line is gone";
  // Restarting (a new class tier, say) takes the bubble down and builds the pool afresh.
  RunFrames(30);
  EXPECT_TRUE(BubbleShown());
  comment_->InitComment();
  EXPECT_FALSE(BubbleShown());
  EXPECT_EQ(comment_->CommentKeys().size(), 5u);
}

}  // namespace
