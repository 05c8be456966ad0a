#pragma once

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
  std::array<float, 4> Sample(double time, size_t& hint) const;
  const AnimationKey& KeyAt(double time, size_t& hint) const;

  // Number of value slots `property` uses.
  static int Width(AnimatedProperty property);
  // Whether `property` can only step (flags and sprite names do not blend).
  static bool AlwaysSteps(AnimatedProperty property);

private:
  size_t IndexAt(double time, size_t hint) const;
};
