#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// What a track writes on its object.
enum class AnimatedProperty {
  Scale,             // Transform local scale (x, y)
  Alpha,             // colour alpha of the object's Graphic (Image, Text) or SpriteRenderer
  Color,             // the whole colour (r, g, b, a) of the same
  AnchoredPosition,  // RectTransform anchored position (x, y)
  Position,          // Transform local position (x, y)
  Rotation,          // Transform local rotation in degrees
  Active,            // the object's own active flag; always steps
  Sprite             // sprite name of the object's Image or SpriteRenderer; always steps
};

// One keyframe: its time in the state (seconds) and the value, in as many of `value`'s slots as
// the property has (active uses 0 or 1), or the sprite name.
struct AnimationKey {
  float time = 0.0f;
  std::array<float, 4> value{};
  std::string sprite;
};

// The keyframes of one property of the animated object or of an object below it.
struct AnimationTrack {
  // Names below the animated object separated by '/', as GameObject::Find takes them; empty
  // for the animated object itself.
  std::string path;
  AnimatedProperty property = AnimatedProperty::Scale;
  // Holds each key's value until the next key instead of blending towards it.
  bool step = false;
  // At least one, in increasing time.
  std::vector<AnimationKey> keys;
  // Whether the track gives the first key's value, to the bit, at every time: an idle pose
  // needs no sampling then. Worked out by Prepare once the keys are in.
  bool constant = false;

  void Prepare();

  // The value at `time` seconds into the state: the first key's before it, the last key's after
  // it, a straight blend between neighbours (or the last key reached, when stepping).
  std::array<float, 4> Sample(double time) const;
  // The key whose value holds at `time` when stepping: the last one reached.
  const AnimationKey& KeyAt(double time) const;
  // The same, starting from the index `hint` of the key found last time (any value will do; a
  // pose moving on mostly stays between the same keys) and leaving the index found there.
  // Written here so that a pose sampling a track every frame pays no call for it.
  std::array<float, 4> Sample(double time, size_t& hint) const {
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
  const AnimationKey& KeyAt(double time, size_t& hint) const;

  // Number of value slots `property` uses.
  static int Width(AnimatedProperty property);
  // Whether `property` can only step (flags and sprite names do not blend).
  static bool AlwaysSteps(AnimatedProperty property);

private:
  // A key written at a frame boundary (0.5 s at 60 frames a second) counts as reached on that
  // frame even when the summed frame times fall a hair short of it; the same slack as the
  // engine's waits.
  static constexpr double kKeySlack = 1e-6;

  size_t IndexAt(double time, size_t hint) const {
    // The key in force is the one before the first key later than `time` (the first key before
    // all of them); `hint` is it when it is reached and the next one is not.
    const double t = time + kKeySlack;
    if (hint < keys.size() && (hint == 0 || !(t < static_cast<double>(keys[hint].time))) &&
        (hint + 1 == keys.size() || t < static_cast<double>(keys[hint + 1].time)))
      return hint;
    return Search(t);
  }
  // The same by a search over every key, for `t` with the slack already added.
  size_t Search(double t) const;
};
