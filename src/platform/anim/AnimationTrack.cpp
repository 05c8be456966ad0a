#include "platform/anim/AnimationTrack.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {
// A key written at a frame boundary (0.5 s at 60 frames a second) counts as reached on that
// frame even when the summed frame times fall a hair short of it; the same slack as the
// engine's waits.
constexpr double kKeySlack = 1e-6;
}  // namespace

size_t AnimationTrack::IndexAt(double time, size_t hint) const {
  // The key in force is the one before the first key later than `time` (the first key before
  // all of them); `hint` is it when it is reached and the next one is not.
  const double t = time + kKeySlack;
  if (hint < keys.size() && (hint == 0 || !(t < static_cast<double>(keys[hint].time))) &&
      (hint + 1 == keys.size() || t < static_cast<double>(keys[hint + 1].time)))
    return hint;
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](double x, const AnimationKey& k) { return x < static_cast<double>(k.time); });
  return after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
}

const AnimationKey& AnimationTrack::KeyAt(double time) const { return keys[IndexAt(time, keys.size())]; }

const AnimationKey& AnimationTrack::KeyAt(double time, size_t& hint) const {
  hint = IndexAt(time, hint);
  return keys[hint];
}

std::array<float, 4> AnimationTrack::Sample(double time) const {
  size_t hint = keys.size();
  return Sample(time, hint);
}

std::array<float, 4> AnimationTrack::Sample(double time, size_t& hint) const {
  hint = IndexAt(time, hint);
  const AnimationKey& at = keys[hint];
  if (step || hint + 1 == keys.size() || time <= static_cast<double>(at.time)) return at.value;
  const AnimationKey& next = keys[hint + 1];
  const double span = static_cast<double>(next.time) - static_cast<double>(at.time);
  const auto u = static_cast<float>(std::clamp((time - static_cast<double>(at.time)) / span, 0.0, 1.0));
  std::array<float, 4> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = at.value[i] + (next.value[i] - at.value[i]) * u;
  return out;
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
      case AnimatedProperty::Active: return (k.value[0] > 0.5f) == (first.value[0] > 0.5f);
      default: break;
    }
    for (size_t i = 0; i < k.value.size(); ++i) {
      if (std::bit_cast<uint32_t>(k.value[i]) != std::bit_cast<uint32_t>(first.value[i])) return false;
      if (!step && (!std::isfinite(k.value[i]) || (std::signbit(k.value[i]) && k.value[i] == 0.0f))) return false;
    }
    return true;
  };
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
