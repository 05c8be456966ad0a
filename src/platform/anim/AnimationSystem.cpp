#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
  // Room enough for every animator of a busy screen, so showing one never grows the list.
  animators_.reserve(512);
  joining_.reserve(64);
  engine_.AddHook(this);
  engine_.Context().SetService<AnimationSystem>(this);
}

AnimationSystem::~AnimationSystem() {
  // Animators that outlive us (a room torn down after the system) must not call back.
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
  for (Animator* a : joining_) a->system_ = nullptr;
  engine_.RemoveHook(this);
  if (engine_.Context().Service<AnimationSystem>() == this) engine_.Context().SetService<AnimationSystem>(nullptr);
}

size_t AnimationSystem::AnimatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; })) +
         joining_.size();
}

void AnimationSystem::Insert(Animator& a) {
  auto at = std::upper_bound(animators_.begin(), animators_.end(), a.serial_,
                             [](uint64_t serial, const Animator* b) { return serial < b->serial_; });
  animators_.insert(at, &a);
}

void AnimationSystem::Add(Animator& a) {
  if (stepping_) {
    if (std::find(joining_.begin(), joining_.end(), &a) == joining_.end()) joining_.push_back(&a);
    return;
  }
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) Insert(a);
}

void AnimationSystem::Remove(Animator& a) {
  std::erase(joining_, &a);
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  if (stepping_) {
    *it = nullptr;  // the step is walking the list; it closes the gap afterwards
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

void AnimationSystem::OnAnimate(double dt) {
  const Time& time = engine_.GetTime();
  const double unscaled = static_cast<double>(time.UnscaledDeltaTime());
  const bool frozen = time.TimeScale() == 0.0f;
  stepping_ = true;
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    // An animator made during this frame (by an Update, a routine, an event) waits for its
    // object's Starts, which run first thing next frame: its events must not reach components
    // that have not started yet.
    if (!a || !a->Started()) continue;
    if (a->mode_ == Animator::UpdateMode::UnscaledTime)
      a->Step(unscaled);
    else if (frozen)
      a->ApplyPose();  // still shows a state played while time stands still
    else
      a->Step(dt);
  }
  stepping_ = false;
  if (holes_) {
    holes_ = false;
    std::erase(animators_, nullptr);
  }
  for (Animator* a : joining_) Insert(*a);
  joining_.clear();
}

void AnimationSystem::OnRoomUnloading(Room&) {
  // The room's animators go with it, without being hidden first.
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
  for (Animator* a : joining_) a->system_ = nullptr;
  animators_.clear();
  joining_.clear();
}

bool AnimationSystem::FirstReport(const AnimatorController* controller, std::string_view problem,
                                  std::string_view name) {
  for (const Report& r : reports_)
    if (r.controller == controller && r.problem == problem && r.name == name) return false;
  reports_.push_back({controller, std::string(problem), std::string(name)});
  return true;
}
