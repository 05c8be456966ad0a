/*
 * Runs the quick paths of the animation code beside a slower reference on the same input:
 * Animator::LoopRemainder against std::fmod, and a track sampled from a remembered key against the
 * same track searched afresh. Results pass through Bits, so a difference in the last digit or in
 * the sign of zero counts. Track builds the prepared tracks and TimesAround picks the times for
 * the two sampling tests. The last test parses a small controller and checks what is worked out
 * for its states: transition lists, whether they animate, and where their tracks begin.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/anim/AnimationTrack.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

// The shortcuts a frame takes through a pose (a remembered pass count instead of fmod, a
// remembered key instead of a search, a constant track instead of a sample) must give what
// the long way gives, to the bit: the pictures are compared byte for byte.
namespace {

// Compared as integers because == takes 0.0 and -0.0 for equal.
uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }
uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }

TEST(LoopRemainder, EqualsFmodToTheBitAsTimeGoesOnAndJumps) {
  // Lengths as the data writes them (floats), and awkward ones.
  const float lengths[] = {1.0f, 0.35f, 0.9f, 1.2f, 2.2f, 0.5f, 1.0f / 3.0f, 0.1f, 1e-3f, 7.77f};
  // The seed is fixed so that a failure comes up again on the next run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> jitter(0.0, 0.05);
  for (const float l : lengths) {
    const double length = static_cast<double>(l);
    // Declared outside the frame loop so that the count carries over from one frame to the next,
    // as a remembered count does in play.
    double passes = 0.0;
    double time = 0.0;
    int mismatches = 0;
    // Frame times summed as the animator sums them, uneven frames, and now and then a state
    // change (the count kept from another state is stale) or a long frame.
    for (int frame = 0; frame < 40000; ++frame) {
      time += frame % 3 == 0 ? 1.0 / 60 : jitter(rng);
      // Puts in a count unrelated to the time reached: at frame 997, 997 % 5 is 2, so passes
      // becomes 6. The remainder must still come out right.
      if (frame % 997 == 0) passes = static_cast<double>(frame % 5) * 3.0;
      if (frame % 4999 == 0) time += 123.456 * length;
      const double got = Animator::LoopRemainder(time, length, passes);
      // Every mismatch is counted, but only the first three for a length are printed, so a broken
      // shortcut does not flood the output.
      if (Bits(got) != Bits(std::fmod(time, length)) && ++mismatches <= 3)
        ADD_FAILURE() << "length " << length << " time " << time << ": " << got << " against fmod's "
                      << std::fmod(time, length);
    }
    EXPECT_EQ(mismatches, 0) << "length " << length;
  }
}

TEST(LoopRemainder, EqualsFmodForLengthsOfEveryDigit) {
  // Lengths read as floats make the product of a small count and the length exact; a length
  // of full double precision does not, and there only the one rounding gives fmod's answer.
  std::mt19937 rng(3);
  // With times up to 10,000 and lengths down to 0.01, a count that starts at zero may be nearly a
  // million passes off.
  std::uniform_real_distribution<double> length(0.01, 3.0), time(0.0, 1e4);
  for (int i = 0; i < 20000; ++i) {
    const double l = length(rng), t = time(rng);
    double passes = 0.0;
    ASSERT_EQ(Bits(Animator::LoopRemainder(t, l, passes)), Bits(std::fmod(t, l))) << t << " over " << l;
  }
}

TEST(LoopRemainder, ExactMultiplesAndTheEdgesOfAPass) {
  struct Case {
    double time;
    double length;
  };
  // Decimal multiples need not be exact in binary: 0.7 is exactly twice the double 0.35, remainder
  // 0, but 1.05 lies slightly above three times it, so fmod leaves about 1.1e-16. The nextafter
  // cases sit one step before and after a pass boundary.
  const Case cases[] = {
      {2.0, 1.0},  {3.0, 1.5},        {0.7, 0.35},         {1.05, 0.35},           {0.0, 0.35},
      {1e9, 0.1},  {1.0, 1.0 / 3.0}, {std::nextafter(2.0, 0.0), 1.0}, {std::nextafter(0.35, 1.0), 0.35},
  };
  for (const Case& c : cases) {
    // The starting count may be right, too low, too high or negative; the remainder must not
    // depend on it.
    for (double start : {0.0, 1.0, 1e6, -4.0}) {
      double passes = start;
      EXPECT_EQ(Bits(Animator::LoopRemainder(c.time, c.length, passes)), Bits(std::fmod(c.time, c.length)))
          << c.time << " over " << c.length << " from " << start << " passes";
    }
  }
}

// Slots left out of a key's value are zero, and sprites are matched to keys by index. Prepare
// comes last, when all the keys are in place.
AnimationTrack Track(AnimatedProperty property, bool step, std::vector<std::pair<float, std::array<float, 4>>> keys,
                     std::vector<std::string> sprites = {}) {
  AnimationTrack t;
  t.property = property;
  t.step = step;
  for (size_t i = 0; i < keys.size(); ++i) {
    AnimationKey k;
    k.time = keys[i].first;
    k.value = keys[i].second;
    if (i < sprites.size()) k.sprite = sprites[i];
    t.keys.push_back(k);
  }
  t.Prepare();
  return t;
}

// Times across the track and around each key, where a search could land one key off.
std::vector<double> TimesAround(const AnimationTrack& t) {
  std::vector<double> times{0.0, 5.0};
  for (double x = 0.0; x < 3.0; x += 1.0 / 60) times.push_back(x);
  // The clamp keeps times from going negative around a key at 0.
  for (const AnimationKey& k : t.keys)
    for (double d : {-2e-6, -1e-6, -5e-7, 0.0, 5e-7, 1e-6, 2e-6}) times.push_back(std::max(0.0, k.time + d));
  return times;
}

TEST(TrackSampling, AKeyRememberedFromAnyEarlierSampleGivesWhatASearchGives) {
  const AnimationTrack tracks[] = {
      Track(AnimatedProperty::Scale, false, {{0.0f, {1, 1}}, {0.2f, {1.3f, 1.3f}}, {0.5f, {1, 1}}}),
      Track(AnimatedProperty::Alpha, true, {{0.0f, {0.2f}}, {0.5f, {0.6f}}, {1.0f, {1}}}),
      Track(AnimatedProperty::Position, false, {{0.25f, {2, 0}}, {1.0f, {4, 1}}, {1.5f, {0, 0}}, {2.9f, {9, 9}}}),
      Track(AnimatedProperty::Rotation, false, {{0.0f, {45}}}),
      Track(AnimatedProperty::Sprite, true, {{0.0f, {}}, {0.25f, {}}, {0.5f, {}}}, {"f0", "f1", "f2"}),
  };
  for (const AnimationTrack& t : tracks) {
    const std::vector<double> times = TimesAround(t);
    // Goes past the last key on purpose: a track of three keys is tried with hints 0 to 4, and 3
    // and 4 name no key. A stale hint from a longer track must do no harm.
    for (size_t hint = 0; hint <= t.keys.size() + 1; ++hint) {
      for (double time : times) {
        size_t h = hint;
        const auto want = t.Sample(time);
        const auto got = t.Sample(time, h);
        for (size_t i = 0; i < want.size(); ++i)
          ASSERT_EQ(Bits(got[i]), Bits(want[i])) << "property " << static_cast<int>(t.property) << " at " << time
                                                 << " from key " << hint;
        size_t k = hint;
        // Addresses are compared, so another key with equal contents does not pass. The hint is
        // copied afresh into k because h has already been handed to Sample.
        ASSERT_EQ(&t.KeyAt(time, k), &t.KeyAt(time)) << "at " << time << " from key " << hint;
        ASSERT_EQ(&t.keys[k], &t.KeyAt(time)) << "the key found is the one left for next time";
      }
    }
  }
}

TEST(TrackSampling, ConstantTracksAreThoseThatGiveTheirFirstKeyAtEveryTime) {
  struct Case {
    const char* name;
    AnimationTrack track;
    bool constant;
  };
  // Constant means the same bits at every time. Blending as a + (b - a) * t between two -0.0 keys
  // gives -0.0 + 0.0 = +0.0, so that track is not constant, while stepping hands out the key's own
  // -0.0. Equal first and last keys are not enough either, as the rotation through 90 shows.
  const Case cases[] = {
      {"one key", Track(AnimatedProperty::Alpha, false, {{0.0f, {0.5f}}}), true},
      {"equal keys blending", Track(AnimatedProperty::Scale, false, {{0.0f, {1, 1}}, {0.6f, {1, 1}}}), true},
      {"one slot differs", Track(AnimatedProperty::Scale, false, {{0.0f, {1, 1}}, {0.6f, {1, 2}}}), false},
      {"a value comes back", Track(AnimatedProperty::Rotation, false, {{0.0f, {0}}, {0.5f, {90}}, {1.0f, {0}}}), false},
      {"minus zero blending", Track(AnimatedProperty::Position, false, {{0.0f, {-0.0f, 1}}, {1.0f, {-0.0f, 1}}}), false},
      {"minus zero stepping", Track(AnimatedProperty::Alpha, true, {{0.0f, {-0.0f}}, {1.0f, {-0.0f}}}), true},
      {"zero and minus zero", Track(AnimatedProperty::Alpha, true, {{0.0f, {0.0f}}, {1.0f, {-0.0f}}}), false},
      {"same flag", Track(AnimatedProperty::Active, true, {{0.0f, {1}}, {0.4f, {1}}}), true},
      {"flag turns", Track(AnimatedProperty::Active, true, {{0.0f, {1}}, {0.4f, {0}}}), false},
      {"same sprite", Track(AnimatedProperty::Sprite, true, {{0.0f, {}}, {0.5f, {}}}, {"a", "a"}), true},
      {"sprite changes", Track(AnimatedProperty::Sprite, true, {{0.0f, {}}, {0.5f, {}}}, {"a", "b"}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.track.constant, c.constant) << c.name;
    if (!c.track.constant) continue;
    const AnimationKey& first = c.track.keys.front();
    for (double time : TimesAround(c.track)) {
      const auto v = c.track.Sample(time);
      for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(Bits(v[i]), Bits(first.value[i])) << c.name << " at " << time;
      const AnimationKey& k = c.track.KeyAt(time);
      // An on/off track is read as on above 0.5, so the flag is compared in that form.
      ASSERT_EQ(k.value[0] > 0.5f, first.value[0] > 0.5f) << c.name << " at " << time;
      ASSERT_EQ(k.sprite, first.sprite) << c.name << " at " << time;
    }
  }
}

TEST(TrackSampling, StatesListTheirTransitionsInTheOrderTheyAreTried) {
  const AnimatorController c = AnimatorController::Parse(R"({
    "parameters": [{"name": "Go", "kind": "trigger"}],
    "states": [
      {"name": "A", "length": 1.0, "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [1, 1]}]}]},
      {"name": "B", "length": 1.0, "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 1, "v": 1}]},
                                               {"property": "rotation", "keys": [{"t": 0, "v": 5}]}]}],
    "transitions": [
      {"from": "A", "to": "B", "exitTime": 1.0},
      {"from": "any", "to": "A", "exitTime": 0.5},
      {"from": "A", "to": "B", "conditions": [{"param": "Go"}]},
      {"from": "any", "to": "B", "conditions": [{"param": "Go"}]}]})",
                                                         "c", "c.json");
  // The lists hold pointers into this vector, so the checks compare which transition it is, by
  // address, and c must outlive them.
  const auto& t = c.Transitions();
  const AnimatorState& a = c.States()[0];
  EXPECT_EQ(a.untimed, (std::vector<const AnimatorTransition*>{&t[3], &t[2]})) << "from any state first";
  EXPECT_EQ(a.timed, (std::vector<const AnimatorTransition*>{&t[1], &t[0]}));
  // Transitions from A do not appear here. The one from any state to B does, although B is already
  // the current state.
  const AnimatorState& b = c.States()[1];
  EXPECT_EQ(b.untimed, (std::vector<const AnimatorTransition*>{&t[3]}));
  EXPECT_EQ(b.timed, (std::vector<const AnimatorTransition*>{&t[1]}));
  EXPECT_FALSE(a.animates) << "a track of equal keys needs no time";
  EXPECT_TRUE(b.animates);
  // Tracks are numbered through the whole controller: A has one, at 0, so B's two start at 1 and
  // the total is 3.
  EXPECT_EQ(a.firstTrack, 0u);
  EXPECT_EQ(b.firstTrack, 1u);
  EXPECT_EQ(c.TrackCount(), 3u);
}

}  // namespace
