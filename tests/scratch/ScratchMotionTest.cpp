/*
 * Checks how a ScratchMotion turns a scratch number into pictures: which cover frames, spoon slots
 * and spoon position it shows, and for how long. The fixture builds the layer in a bare room,
 * loads tier 0 and lays the untouched cover; tests then start a scratch, step simulated frames and
 * read the images back. The spoon motion and the crumbs run on separate clocks, so one can be over
 * while the other goes on. The expected pictures therefore depend on exactly how many frames a
 * test has stepped since the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scratch/ScratchMotion.h"
#include "PresentationScene.h"

namespace {

// Names("B", 3) gives B0, B1, B2, so a sprite name read back from an image tells which list entry
// was picked.
std::vector<std::string> Names(const char* stem, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

// The motion layer over a ticket, with frame lists whose names say their index. Motion frames
// take two test frames, crumb frames one.
class ScratchMotionTest : public PresentationScene {
protected:
  // The layer takes its home 20 below this point, so the tests expect the resting spoon at (30,
  // -30).
  static constexpr Vec2 kSpoonLaidOut{30.0f, -10.0f};

  // The images and the spoon's position are set while the room is being built, because the layer
  // derives its home from where the spoon was laid out. The two Init calls come after Load, once
  // the room stands.
  void SetUp() override {
    Load([this](Room& room) {
      GameObject& obj = room.CreateObject("ScratchMotion");
      obj.AddComponent<RectTransform>();
      sm = &obj.AddComponent<ScratchMotion>();
      auto image = [&](const char* name) { return &room.CreateObject(name, &obj).AddComponent<Image>(); };
      sm->_Image_ScratchBack = image("_Image_ScratchBack");
      sm->_Image_ScratchPiece = image("_Image_ScratchPiece");
      sm->_Image_ScratchMotion = image("_Image_ScratchMotion");
      sm->_Image_ScratchCat = image("_Image_ScratchCat");
      sm->_Image_ScratchMotion->GetGameObject().GetRectTransform()->SetAnchoredPosition(kSpoonLaidOut);
      sm->_Image_ScratchMotion->SetAlpha(0.0f);
      sm->_Image_ScratchCat->GetGameObject().SetActive(false);
      sm->_Arr_BackColor = {{1, 1, 1, 1}, {0.5f, 0.6f, 0.7f, 0.8f}};
      sm->_Arr_PieceColor = {{0.1f, 0.2f, 0.3f, 1}, {0.4f, 0.5f, 0.6f, 1}};
      // Enough for eight scratches of eight frames, the largest frame unit tried below, so no
      // table row runs off the end of the list.
      sm->_Arr_ScratchBack = Names("B", 64);
      sm->_Arr_ScratchPiece = Names("P", 6);
      sm->_Arr_ScratchCat = Names("C", 8);
      sm->_Float_AnimSpd = 0.125f;
      sm->_Float_AnimSpd_Piece = 0.0625f;
      // Two cover frames a scratch, at two test frames each, make a motion of four test frames.
      sm->_Int_FrameUnit = 2;
    });
    sm->InitWithIndex(0);
    sm->InitForNew();
  }

  Image& Cover() { return *sm->_Image_ScratchBack; }
  Image& Spoon() { return *sm->_Image_ScratchMotion; }
  Image& Crumbs() { return *sm->_Image_ScratchPiece; }
  Image& Cat() { return *sm->_Image_ScratchCat; }
  Vec2 SpoonAt() { return Spoon().GetGameObject().GetRectTransform()->AnchoredPosition(); }

  // What the cover and the spoon show on each frame until the motion is over, the first entry
  // being what the call itself put up.
  struct Shot {
    std::string cover, spoon;
  };
  // Each shot is taken before the frame is stepped, so the number of shots equals the number of
  // test frames the motion lasted. A scratch that starts no motion gives an empty film. The guard
  // ends the loop if a motion never finishes; the longest one filmed here takes 16 frames. Crumbs
  // may still be flying on return.
  std::vector<Shot> Film(int index) {
    std::vector<Shot> shots;
    sm->ShowScratchMotion(index);
    for (int guard = 0; sm->GetIsAnimating() && guard < 100; ++guard) {
      shots.push_back({Cover().Sprite(), Spoon().Sprite()});
      Frames(1);
    }
    return shots;
  }
  // The distinct cover frames a film went through, in order.
  static std::vector<std::string> Covers(const std::vector<Shot>& shots) {
    // Only neighbouring repeats are merged: B0, B0, B1, B1 becomes B0, B1, while a return to an
    // earlier frame would still show up as a further entry.
    std::vector<std::string> out;
    for (const Shot& s : shots)
      if (out.empty() || out.back() != s.cover) out.push_back(s.cover);
    return out;
  }

  ScratchMotion* sm = nullptr;
};

TEST_F(ScratchMotionTest, CreatedWithNoSpoonLoadedAndItsHomeBelowWhereItIsLaidOut) {
  ScratchMotion* fresh = nullptr;
  Load([&](Room& room) {
    GameObject& obj = room.CreateObject("Fresh");
    obj.AddComponent<RectTransform>();
    fresh = &obj.AddComponent<ScratchMotion>();
    fresh->_Image_ScratchMotion = &room.CreateObject("Spoon", &obj).AddComponent<Image>();
    fresh->_Image_ScratchMotion->GetGameObject().GetRectTransform()->SetAnchoredPosition({12, 34});
  });
  // No tier has the index -1, so a first InitWithIndex(0) cannot pass for a tier that is already
  // loaded.
  EXPECT_EQ(fresh->GetLastIndex(), -1);
  EXPECT_EQ(fresh->OriginPos(), (Vec2{12, 14}));
  EXPECT_EQ(fresh->MotionSlots(), std::vector<std::string>(8));
}

TEST_F(ScratchMotionTest, EachTierLoadsItsHalfOfTheSheetItSharesWithItsNeighbour) {
  const struct {
    int index;
    const char* sheet;
    int first;
  } cases[] = {{0, "scratch_spoon0_", 0}, {1, "scratch_spoon0_", 8}, {2, "scratch_spoon1_", 0}, {3, "scratch_spoon1_", 8},
               {4, "scratch_spoon2_", 0}, {5, "scratch_spoon2_", 8}, {6, "scratch_spoon3_", 0}, {7, "scratch_spoon3_", 8}};
  // Two tiers share a sheet of 16 frames: the sheet number is the index halved, and odd tiers
  // start at frame 8. Tier 5 thus takes scratch_spoon2_8 to scratch_spoon2_15. The order matters
  // little, but tier 0 repeats what SetUp loaded and the other rows each change the tier.
  for (const auto& c : cases) {
    sm->InitWithIndex(c.index);
    EXPECT_EQ(sm->GetLastIndex(), c.index);
    std::vector<std::string> want;
    for (int s = 0; s < 8; ++s)
      want.push_back(std::string("Sprite/Lottery/ScratchMotion/") + c.sheet + std::to_string(c.first + s));
    EXPECT_EQ(sm->MotionSlots(), want) << "tier " << c.index;
  }
}

TEST_F(ScratchMotionTest, TheNormalLayerReturnsEvenWhenTheTierIsAlreadyLoaded) {
  sm->InitWithIndex(3);
  const std::vector<std::string> loaded = sm->MotionSlots();
  sm->InitForBuf();
  EXPECT_FALSE(Cover().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Spoon().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Crumbs().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Cat().GetGameObject().ActiveSelf());
  // The same tier again leaves the slots as they were, but the call must still undo InitForBuf and
  // swap the layers back.
  sm->InitWithIndex(3);
  EXPECT_EQ(sm->MotionSlots(), loaded);
  EXPECT_TRUE(Cover().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Spoon().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Crumbs().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Cat().GetGameObject().ActiveSelf());
}

TEST_F(ScratchMotionTest, TheTicketsColourTintsTheCoverAndHidesTheCrumbs) {
  // The cover keeps the alpha of its list entry, 0.8, while the crumbs take only the colour: their
  // entry has alpha 1 and they still end at 0, since they show only while flying.
  sm->InitColor(1);
  EXPECT_EQ(Cover().GetColor(), (Color{0.5f, 0.6f, 0.7f, 0.8f}));
  EXPECT_EQ(Crumbs().GetColor(), (Color{0.4f, 0.5f, 0.6f, 0.0f}));
  // A colour index the lists do not have leaves the tints as they are.
  sm->InitColor(7);
  EXPECT_EQ(Cover().GetColor(), (Color{0.5f, 0.6f, 0.7f, 0.8f}));
}

TEST_F(ScratchMotionTest, AFreshTicketGetsTheUntouchedCover) {
  // Scratch 3 leaves the cover at B7. Its motion takes four frames and the crumbs six, so the
  // eight extra frames let both finish before the reset.
  Film(3);
  Frames(8);
  ASSERT_NE(Cover().Sprite(), "B0");
  sm->InitForNew();
  EXPECT_EQ(Cover().Sprite(), "B0");
  EXPECT_EQ(Crumbs().Sprite(), "P0");
}

TEST_F(ScratchMotionTest, TheFirstScratchRubsTheFirstFramesWithTheSpoonAtHome) {
  sm->ShowScratchMotion(0);
  EXPECT_TRUE(sm->GetIsAnimating());  // already when the call returns
  EXPECT_EQ(Cover().Sprite(), "B0");
  EXPECT_EQ(Spoon().Sprite(), sm->MotionSlots()[0]);
  EXPECT_EQ(Spoon().GetColor().a, 1.0f);
  EXPECT_EQ(SpoonAt(), (Vec2{30, -30}));
  // One motion frame lasts 0.125 seconds, which is two test frames, so the second cover frame and
  // the second spoon slot appear together here.
  Frames(2);
  EXPECT_EQ(Cover().Sprite(), "B1");
  EXPECT_EQ(Spoon().Sprite(), sm->MotionSlots()[1]);
  Frames(2);
  EXPECT_FALSE(sm->GetIsAnimating());
  EXPECT_EQ(Spoon().GetColor().a, 0.0f);
  EXPECT_EQ(Cover().Sprite(), "B1");  // the cover stays rubbed
}

TEST_F(ScratchMotionTest, FramesSlotsAndSpoonPlaceFollowTheFrameUnit) {
  // With p = unit * index, the first cover frame is p, the first slot is p modulo 8, and the spoon
  // moves right by 40 for each full eight in p. For unit 4 and scratch 7, p is 28: cover B28, slot
  // 4, and three full eights put the spoon 120 past its home.
  const struct {
    int unit;
    int index;
    int firstFrame;  // cover frames firstFrame .. firstFrame + unit - 1
    int firstSlot;
    float right;     // spoon x past its home
  } cases[] = {{2, 4, 8, 0, 40}, {2, 0, 0, 0, 0},  {2, 3, 6, 6, 0},   {2, 7, 14, 6, 40}, {1, 5, 5, 5, 0},
               {1, 7, 7, 7, 0},  {4, 1, 4, 4, 0},  {4, 2, 8, 0, 40},  {4, 7, 28, 4, 120}, {8, 1, 8, 0, 40},
               {8, 5, 40, 0, 200}};
  // Tier 5 fills the slots from the second half of its sheet, so slot 0 holds sheet frame 8.
  // Expected spoons are therefore looked up through MotionSlots rather than by sheet number.
  sm->InitWithIndex(5);
  for (const auto& c : cases) {
    sm->_Int_FrameUnit = c.unit;
    const std::vector<Shot> shots = Film(c.index);
    std::vector<std::string> covers, spoons;
    for (int i = 0; i < c.unit; ++i) {
      covers.push_back("B" + std::to_string(c.firstFrame + i));
      spoons.push_back(sm->MotionSlots()[static_cast<size_t>(c.firstSlot + i)]);
    }
    EXPECT_EQ(Covers(shots), covers) << "unit " << c.unit << " scratch " << c.index;
    std::vector<std::string> shownSpoons;
    for (const Shot& s : shots)
      if (shownSpoons.empty() || shownSpoons.back() != s.spoon) shownSpoons.push_back(s.spoon);
    EXPECT_EQ(shownSpoons, spoons) << "unit " << c.unit << " scratch " << c.index;
    EXPECT_EQ(static_cast<int>(shots.size()), 2 * c.unit) << "unit " << c.unit << " scratch " << c.index;
    // Read after the film has ended: the spoon turns invisible but stays where its last scratch
    // put it.
    EXPECT_EQ(SpoonAt(), (Vec2{30 + c.right, -30})) << "unit " << c.unit << " scratch " << c.index;
  }
}

TEST_F(ScratchMotionTest, ScratchesPastTheEighthDrawNothing) {
  Film(7);
  const std::string cover = Cover().Sprite();
  // With a unit of 2 these would begin at B16, B18 and B30, which the cover list does have. The
  // limit is thus the scratch number and not the length of the list.
  for (int index : {8, 9, 15}) {
    sm->ShowScratchMotion(index);
    EXPECT_FALSE(sm->GetIsAnimating()) << index;
    Frames(4);
    EXPECT_EQ(Cover().Sprite(), cover) << index;
    EXPECT_EQ(Spoon().GetColor().a, 0.0f) << index;
  }
}

TEST_F(ScratchMotionTest, TapsFasterThanAMotionScratchWithoutDrawing) {
  sm->ShowScratchMotion(0);
  std::vector<std::string> seen{Cover().Sprite()};
  // One more tap every frame: only scratches that find the motion over start one.
  for (int index = 1; index < 8; ++index) {
    // The tap for scratch n comes n frames after the first one. Scratch 4 lands just as the first
    // motion ends and starts at B8; scratches 5 to 7 fall inside that second motion and change
    // nothing.
    Frames(1);
    sm->ShowScratchMotion(index);
    if (seen.back() != Cover().Sprite()) seen.push_back(Cover().Sprite());
  }
  // The second motion began at frame 4 and seven frames have passed, so this is more than enough
  // to see its end.
  Frames(8);
  if (seen.back() != Cover().Sprite()) seen.push_back(Cover().Sprite());
  // A motion lasts four frames: the taps of frames 1 to 3 were swallowed, the fourth drew scratch 4.
  EXPECT_EQ(seen, (std::vector<std::string>{"B0", "B1", "B8", "B9"}));
}

TEST_F(ScratchMotionTest, CrumbsFlyOnTheirOwnClockAndRestartOnlyOnceLanded) {
  sm->ShowScratchMotion(0);
  EXPECT_TRUE(sm->GetIsAnimating_Piece());
  EXPECT_EQ(Crumbs().GetColor().a, 1.0f);
  std::vector<std::string> seen{Crumbs().Sprite()};
  for (int f = 0; f < 4; ++f) {
    Frames(1);
    seen.push_back(Crumbs().Sprite());
  }
  // The motion is over after four frames, the crumbs fly on: a new motion does not restart them.
  ASSERT_FALSE(sm->GetIsAnimating());
  // Scratch 1 starts a spoon motion of its own at frame 4, but the crumbs of scratch 0 have shown
  // only five of their six pictures and carry on from P4.
  sm->ShowScratchMotion(1);
  EXPECT_EQ(Crumbs().Sprite(), "P4");
  Frames(1);
  seen.push_back(Crumbs().Sprite());
  EXPECT_EQ(seen, (std::vector<std::string>{"P0", "P1", "P2", "P3", "P4", "P5"}));
  Frames(1);
  EXPECT_FALSE(sm->GetIsAnimating_Piece());
  EXPECT_EQ(Crumbs().GetColor().a, 0.0f);
  // The motion of scratch 1 runs until frame 8. Without this wait the next scratch would be
  // swallowed at frame 6 and could not restart the crumbs.
  Frames(4);
  sm->ShowScratchMotion(2);
  EXPECT_EQ(Crumbs().Sprite(), "P0");
  EXPECT_EQ(Crumbs().GetColor().a, 1.0f);
}

TEST_F(ScratchMotionTest, TheCatLayerShowsTheFrameOfTheScratchAndHoldsIt) {
  sm->ShowCatScratchMotion(3);
  EXPECT_FALSE(Cover().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Spoon().GetGameObject().ActiveSelf());
  EXPECT_FALSE(Crumbs().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Cat().GetGameObject().ActiveSelf());
  EXPECT_EQ(Cat().Sprite(), "C3");
  // The cat picture is a still, so it never makes the layer busy and a second cat scratch can
  // follow at once.
  EXPECT_FALSE(sm->GetIsAnimating());
  Frames(30);
  EXPECT_EQ(Cat().Sprite(), "C3");
  sm->ShowCatScratchMotion(4);
  EXPECT_EQ(Cat().Sprite(), "C4");
  // Tier 0 has been loaded since SetUp, yet this call is still what brings the normal layer back.
  sm->InitWithIndex(0);
  EXPECT_FALSE(Cat().GetGameObject().ActiveSelf());
  EXPECT_TRUE(Cover().GetGameObject().ActiveSelf());
}

TEST_F(ScratchMotionTest, HidingMidMotionDoesNotLeaveTheLayerBusy) {
  sm->ShowScratchMotion(0);
  // Both clocks are stopped halfway by this. If the busy flags outlived it, every later scratch
  // would be swallowed as one that came too early.
  sm->GetGameObject().SetActive(false);
  sm->GetGameObject().SetActive(true);
  EXPECT_FALSE(sm->GetIsAnimating());
  EXPECT_FALSE(sm->GetIsAnimating_Piece());
  sm->ShowScratchMotion(2);
  EXPECT_EQ(Cover().Sprite(), "B4");
}

// --- tuning --------------------------------------------------------------------------------------

// The room reader checks the values (RoomTuningTest); the motion takes every one of them.
TEST_F(ScratchMotionTest, TuningSetsEveryAuthoredValue) {
  // Each value differs from what SetUp gave the layer, in size or content, so a field that
  // ApplyTuning missed would keep its old value and fail below.
  ScratchMotionTuning t;
  t._Float_AnimSpd = 0.05f;
  t._Float_AnimSpd_Piece = 0.04f;
  t._Int_FrameUnit = 4;
  t._Arr_BackColor = {{1, 1, 1, 1}, {1, 0.9f, 0.8f, 1}, {0.2f, 0.2f, 0.2f, 1}};
  t._Arr_PieceColor = {{0.5f, 0.5f, 0.5f, 1}, {0.6f, 0.5f, 0.4f, 1}, {0.1f, 0.1f, 0.1f, 1}};
  t._Arr_ScratchBack = Names("K", 32);
  t._Arr_ScratchPiece = Names("Q", 3);
  t._Arr_ScratchCat = Names("D", 5);
  sm->ApplyTuning(t);
  EXPECT_FLOAT_EQ(sm->_Float_AnimSpd, 0.05f);
  EXPECT_FLOAT_EQ(sm->_Float_AnimSpd_Piece, 0.04f);
  EXPECT_EQ(sm->_Int_FrameUnit, 4);
  EXPECT_EQ(sm->_Arr_BackColor.size(), 3u);
  EXPECT_EQ(sm->_Arr_PieceColor[1], (Color{0.6f, 0.5f, 0.4f, 1}));
  EXPECT_EQ(sm->_Arr_ScratchBack, Names("K", 32));
  EXPECT_EQ(sm->_Arr_ScratchPiece, Names("Q", 3));
  EXPECT_EQ(sm->_Arr_ScratchCat, Names("D", 5));
}

}  // namespace
