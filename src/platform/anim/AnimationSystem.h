#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/FrameHook.h"

class Animator;
class AnimatorController;
class Engine;

// The application's animation step (step 6 of the frame): every Animator shown in the current
// room moves on, takes its transitions, fires its events and writes its tracks, in the order
// the animators were created. Animators join when enabled and leave when hidden, disabled or
// destroyed, so a frame never looks at hidden objects. An animator enabled during the step
// (by an event, say) first moves on the next frame.
class AnimationSystem : public FrameHook {
public:
  // Registers itself with `engine` as a frame hook and as the context's AnimationSystem
  // service; make it before the first room loads. The engine must outlive it.
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // Animators in the frame now.
  size_t AnimatorCount() const;

  // Normal animators move by `dt` (game time), unscaled ones by the frame's real time.
  void OnAnimate(double dt) override;
  void OnRoomUnloading(Room& room) override;

private:
  friend class Animator;
  struct Report {
    const AnimatorController* controller;
    std::string problem;
    std::string name;
  };

  uint64_t TakeSerial() { return nextSerial_++; }
  void Add(Animator& a);
  void Remove(Animator& a);
  void Insert(Animator& a);
  // True the first time `problem` about `name` is met for `controller`.
  bool FirstReport(const AnimatorController* controller, std::string_view problem, std::string_view name);

  Engine& engine_;
  std::vector<Animator*> animators_;  // by creation; null where one left during the step
  std::vector<Animator*> joining_;    // enabled during the step
  std::vector<Report> reports_;
  uint64_t nextSerial_ = 1;
  bool stepping_ = false;
  bool holes_ = false;
};
