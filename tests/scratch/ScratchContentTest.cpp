/*
 * Loads the shipped data from the source tree and cross-checks it, without running a room. Sprite
 * names in the tuning and the stamp animation are looked up in the art library, list lengths are
 * held against the ticket records, and animation controllers are searched for the parameters and
 * events they must have. These links are plain strings and indices that the compiler cannot check,
 * so a renamed sprite or a shortened list shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameRecords.h"
#include "core/RoomTuning.h"
#include "platform/anim/AnimatorLibrary.h"
#include "platform/render/FontCatalog.h"
#include "platform/render/SpriteLibrary.h"
#include "scratch/Player.h"
#include "scratch/PrizeEffect.h"
#include "scratch/ScratchMotion.h"
#include "scratch/Stamp.h"

// The shipped art, animations and room tuning of the scratch presentation fit together.
namespace {

const std::filesystem::path kData = std::filesystem::path(SG_SOURCE_DIR) / "data";

TEST(ScratchMotionContent, EverySpriteThePresentationNamesIsShipped) {
  const std::unique_ptr<SpriteLibrary> art = SpriteLibrary::Build(kData / "art", FontCatalog());
  const GameRecords records = GameRecords::Load(kData);
  // The largest values over all ticket records, used below as the least that each room's lists
  // must cover.
  int maxHp = 0, maxColour = 0;
  for (const LotteryInfo& t : records._Arr_LotteryInfo) {
    maxHp = std::max(maxHp, t._Int_MAXHP);
    maxColour = std::max(maxColour, t._Int_BackColorIndex);
  }
  // Expects rather than asserts, so one run reports every missing sprite along with the place that
  // names it.
  auto expectShipped = [&](const std::string& name, const std::string& where) {
    EXPECT_TRUE(art->Has(name)) << name << " (" << where << ")";
  };

  // Each tier's spoon: a sheet of sixteen frames of one size, shared by two tiers.
  for (int tier = 0; tier < 8; ++tier) {
    const std::vector<std::string> frames = art->FramesOf(ScratchMotion::SheetName(tier) + "_");
    // Asserted because the loop below indexes frames 0 to 15. The comparison by position also
    // checks that the library returns the frames in playing order.
    ASSERT_EQ(frames.size(), 16u) << ScratchMotion::SheetName(tier);
    for (int f = 0; f < 16; ++f) {
      EXPECT_EQ(frames[static_cast<size_t>(f)], ScratchMotion::SheetFrameName(tier, f));
      EXPECT_EQ(art->Find(frames[static_cast<size_t>(f)])->width, art->Find(frames[0])->width);
    }
  }

  for (int room = 0; room < 3; ++room) {
    const RoomTuning t = RoomTuning::Load(kData, room);
    const std::string label = t.FileLabel();
    // The pointers refer to lists inside t, so the table is good only within this pass of the
    // loop.
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"_Arr_ScratchBack", &t.scratchMotion._Arr_ScratchBack}, {"_Arr_ScratchPiece", &t.scratchMotion._Arr_ScratchPiece},
        {"_Arr_ScratchCat", &t.scratchMotion._Arr_ScratchCat},   {"_Arr_BasicSprite", &t.player._Arr_BasicSprite},
        {"_Arr_FeverSprite", &t.player._Arr_FeverSprite},        {"_Arr_CoinSprite", &t.coinAnimation._Arr_CoinSprite},
        {"_Arr_GemSprite", &t.coinAnimation._Arr_GemSprite}};
    for (const auto& [field, names] : lists)
      for (const std::string& name : *names) expectShipped(name, label + " " + field);
    // One cat frame for every scratch of the longest ticket, a tint for every ticket colour.
    EXPECT_GE(t.scratchMotion._Arr_ScratchCat.size(), static_cast<size_t>(maxHp)) << label;
    // Strictly greater because the colour is a zero-based index: a highest index of 5 needs six
    // tints. The cat frames above are a count, so there equality is enough.
    EXPECT_GT(t.scratchMotion._Arr_BackColor.size(), static_cast<size_t>(maxColour)) << label;
    // The first cover frame is the untouched coating.
    EXPECT_EQ(t.scratchMotion._Arr_ScratchBack.front(), "Sprite/Lottery/Cover") << label;

    // Turned round, a look is mirrored about its pivot and moved 1.7 units right: it must come
    // to lie where it stood.
    for (const std::string& name : t.player._Arr_BasicSprite) {
      const SpriteImage* look = art->Find(name);
      // A missing look was already reported by the list check above; skipping it here avoids
      // reading through null.
      if (!look) continue;
      // The distance in world units from the pivot to the middle of the picture. A look 170 pixels
      // wide at 100 pixels per unit with its pivot at the left edge gives 0.85. Mirroring moves
      // the middle to -0.85, so a shift of twice the distance, 1.7, brings it back.
      const float middleRightOfPivot = (0.5f - look->pivot.x) * static_cast<float>(look->width) / look->pixelsPerUnit;
      EXPECT_NEAR(2.0f * middleRightOfPivot, Player::kFlippedBodyPos.x, 0.01f) << name;
    }
  }

  // Every stamp state puts up a shipped sprite.
  AnimatorLibrary anims;
  anims.Load(kData / "anim");
  const AnimatorController* stamp = anims.Find("stamp");
  ASSERT_NE(stamp, nullptr);
  for (const AnimatorState& s : stamp->States())
    for (const AnimationTrack& track : s.tracks)
      if (track.property == AnimatedProperty::Sprite)
        for (const AnimationKey& k : track.keys) expectShipped(k.sprite, "stamp state " + s.name);
  // This name is checked by hand because it does not come from the stamp controller walked above.
  expectShipped("Sprite/Effect/FirstPrize", "the 1st-prize celebration");
}

TEST(PlayerContent, EveryRoomsTuningIsTaken) {
  for (int room = 0; room < 3; ++room) {
    const RoomTuning t = RoomTuning::Load(kData, room);
    Player player;
    ScratchMotion motion;
    player.ApplyTuning(t.player);
    motion.ApplyTuning(t.scratchMotion);
    // The avatar turns right at or below the minimum and left at or above the maximum. With the
    // two swapped, every position would lie past one of them and it could not walk a stretch.
    EXPECT_LT(player._Float_Min_x, player._Float_Max_x) << t.FileLabel();
    EXPECT_EQ(motion._Arr_ScratchCat, t.scratchMotion._Arr_ScratchCat) << t.FileLabel();
    // With an empty pool there would be no effect to show a payout's text.
    EXPECT_GE(t.prizeEffect._Int_PoolSize, 1) << t.FileLabel();
  }
}

TEST(PlayerContent, TheAvatarAnimationCallsTheWalkEventsAndTheFanfare) {
  AnimatorLibrary anims;
  anims.Load(kData / "anim");
  const AnimatorController* c = anims.Find("player");
  ASSERT_NE(c, nullptr);
  for (const char* p : {"SpoonIndex", "Count", "FirstPrize"}) EXPECT_GE(c->FindParameter(p), 0) << p;
  // Gathered over all states, so the check is that each function is called somewhere, not from
  // which state.
  std::vector<std::string> called;
  for (const AnimatorState& s : c->States())
    for (const AnimationEvent& e : s.events) called.push_back(e.function);
  for (const char* f : {"StartMove", "EndMove", "InitPlayerSprite", "PlayerFirstPrizeSFX"})
    EXPECT_NE(std::find(called.begin(), called.end(), f), called.end()) << f;
  // The prize text ends with the event that frees it, at the very end of its state.
  const AnimatorController* fx = anims.Find("prize_effect");
  ASSERT_NE(fx, nullptr);
  const int getPrize = fx->FindState("GetPrize");
  ASSERT_GE(getPrize, 0);
  const AnimatorState& s = fx->States()[static_cast<size_t>(getPrize)];
  ASSERT_FALSE(s.events.empty());
  EXPECT_EQ(s.events.back().function, "EndAnimating");
  // An earlier event would free the effect while its text is still floating, and a later payout
  // could take it over midway.
  EXPECT_FLOAT_EQ(s.events.back().time, s.length);
  const AnimatorController* burst = anims.Find("first_prize");
  ASSERT_NE(burst, nullptr);
  EXPECT_GE(burst->FindParameter("1stPrize"), 0);
}

}  // namespace
