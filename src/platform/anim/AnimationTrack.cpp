/*
 * Finds the keyframe in force at a time and works out ahead whether a track ever changes. Lookups
 * try a caller's hint before the binary search here, so the keys must be sorted and not empty.
 * Prepare reads keys, property and step, so it runs after all three are set.
 */
#include "platform/anim/AnimationTrack.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

size_t AnimationTrack::Search(double t) const {
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](double x, const AnimationKey& k) { return x < static_cast<double>(k.time); });
  // With keys at 0, 0.5 and 1, t = 0.7 finds index 2 as the first later key and returns 1.
  return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

const AnimationKey& AnimationTrack::KeyAt(double time) const { return keys[IndexAt(time, keys.size())]; }

const AnimationKey& AnimationTrack::KeyAt(double time, size_t& hint) const {
  hint = IndexAt(time, hint);
  return keys[hint];
}

std::array<float, 4> AnimationTrack::Sample(double time) const {
  // A hint equal to the size fails IndexAt's range test, which forces a full search.
  size_t hint = keys.size();
  return Sample(time, hint);
}

void AnimationTrack::Prepare() {
  constant = !keys.empty();
  if (!constant) return;
  const AnimationKey& first = keys.front();
  // A blend between equal values gives the value back exactly, except for -0 (which comes back
  // as +0) and for values that are not finite; such tracks are sampled as they come.
  auto same = [&](const AnimationKey& k) {
    switch (property) {
      case AnimatedProperty::Sprite: return k.sprite == first.sprite;
      // Flags match by side of the threshold, so 0.6 equals 1.
      case AnimatedProperty::Active: return (k.value[0] > 0.5f) == (first.value[0] > 0.5f);
      default: break;
    }
    for (size_t i = 0; i < k.value.size(); ++i) {
      if (std::bit_cast<uint32_t>(k.value[i]) != std::bit_cast<uint32_t>(first.value[i])) return false;
      // Stepping copies values without arithmetic, so such values may still be constant there.
      if (!step && (!std::isfinite(k.value[i]) || (std::signbit(k.value[i]) && k.value[i] == 0.0f))) return false;
    }
    return true;
  };
  // The first key is tested too: a lone infinite value on a blending track is not constant.
  constant = std::all_of(keys.begin(), keys.end(), same);
}

int AnimationTrack::Width(AnimatedProperty property) {
  switch (property) {
    case AnimatedProperty::Scale:
    case AnimatedProperty::AnchoredPosition:
    case AnimatedProperty::Position:
      return 2;
    case AnimatedProperty::Color:
      return 4;
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Rotation:
    case AnimatedProperty::Active:
      return 1;
    case AnimatedProperty::Sprite:
      return 0;
  }
  return 0;
}

bool AnimationTrack::AlwaysSteps(AnimatedProperty property) {
  return property == AnimatedProperty::Active || property == AnimatedProperty::Sprite;
}
