#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Component.h"

class AnimationSystem;
class GameObject;
class Graphic;
class Image;
class SpriteRenderer;

// Runs an AnimatorController on its object: one current state whose time moves on each frame
// (step 6 of the frame, driven by the AnimationSystem), transitions on the parameters the game
// sets, animation events that call operations of the object's AnimationEventReceivers, and the
// state's tracks written onto the object and the objects below it.
//
// The timing, exactly:
// - State time is in seconds of the state, moving by frame time x Speed() x the state's speed.
//   A non-looping state holds its last pose after its length but its time goes on, so
//   NormalizedTime() passes 1; a looping state counts its loops in NormalizedTime() too.
// - A step moves the time from t0 to t1 and fires the events whose time it passes: those
//   after t0 up to and including t1. Looping, that is every pass (after t0 to the end, whole
//   loops, then 0 to t1), capped at kMaxLoopsPerStep passes a step.
// - Entering a state puts its time at 0, and time 0 counts as passed by the state's first
//   advance: Play and (re)enabling leave that to the animator's next step (this frame's step
//   when called before it, as from Update), so their events at 0 fire then; a transition
//   advances its new state at once, in the same step.
// - Transitions, at most one a step: the state advances up to the first exit point inside the
//   step (the exit time of one of its exit-time transitions, on any pass for exit times below
//   1), or to the end of the step when there is none. There, transitions on conditions alone
//   are tried first, then the exit-time transitions whose exit point it is; from any state
//   first, then the state's own, in file order. The first whose conditions all hold is taken
//   and consumes the triggers it tested. The new state starts at 0 and takes the rest of the
//   step's time (the overshoot, through its own speed), up to its own first exit point, which
//   it checks on the next step. Events at the exit point itself fire before the transition.
// - A step that follows a state's end therefore lands on the frame whose summed time reaches
//   the end: a 0.5 s state entered before frame 1 at 60 frames a second ends on frame 30.
// - Normal mode moves with the frame's game time and stands entirely still while the time
//   scale is 0 (no time, events or transitions; the pose is held). Unscaled mode moves with
//   the frame's real time, capped as the game's frame time is.
// - Hidden, or disabled, the animator is out of the frame. Shown (or enabled) again, it
//   restarts in the default state at time 0; its parameters (triggers included) are kept.
// - Tracks write only what the current state animates; what earlier states wrote stays.
class Animator : public Component {
public:
  enum class UpdateMode { Normal, UnscaledTime };

  // Passes over a looping state's events that one step fires at most, for a state much
  // shorter than a frame.
  static constexpr int kMaxLoopsPerStep = 16;

  Animator() = default;
  explicit Animator(const AnimatorController* controller);
  ~Animator() override;

  const AnimatorController* Controller() const { return controller_; }
  // Runs `controller` from now on (null: none): its parameter defaults, its default state at 0.
  void SetController(const AnimatorController* controller);

  // Jumps to `stateName` at time 0 now, also when it is the current state. An unknown name
  // logs once and changes nothing.
  void Play(std::string_view stateName);

  // Parameters by name; an unknown name or one of another kind logs once and does nothing
  // (reads give 0 / false).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  // Reads bools, and triggers (whether set).
  bool GetBool(std::string_view name) const;
  // Stays set until a transition that tests it is taken, or until ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Empty without a controller.
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view stateName) const;
  // State time over the state's length: 0 on entry, 1 at its end, more after it.
  float NormalizedTime() const;
  // Seconds of state time since the state was entered.
  double StateTime() const { return time_; }

  float Speed() const { return speed_; }
  // Multiplies every state's speed; 0 or more.
  void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
  UpdateMode GetUpdateMode() const { return mode_; }
  void SetUpdateMode(UpdateMode mode) { mode_ = mode; }
  bool Enabled() const { return enabled_; }
  // Takes the animator out of the frame, or back in (restarting as on being shown).
  void SetEnabled(bool enabled);

  void OnEnable() override;
  void OnDisable() override;

  // Where `time` (0 or more) falls in a pass of `length`: exactly what std::fmod gives, found
  // from the count of whole passes `passes` kept from the last call instead of by fmod's long
  // division, which looping poses paid every frame. Updates `passes`.
  static double LoopRemainder(double time, double length, double& passes);

protected:
  void OnAttached() override;

private:
  friend class AnimationSystem;

  // Part of a state's time a step passes over: after `from` (or from `from` itself when
  // `inclusive`) up to and including `to`.
  struct Window {
    double from = 0.0;
    bool inclusive = false;
    double to = 0.0;
  };

  // --- driven by the AnimationSystem ---
  void Step(double dt);
  // Writes the current state's tracks at the current time.
  void ApplyPose();
  // The same, for a step that knows the animator has a state and is shown.
  void WritePose();

  const AnimatorState& State() const { return controller_->States()[static_cast<size_t>(state_)]; }
  double Rate(const AnimatorState& s) const { return static_cast<double>(speed_) * static_cast<double>(s.speed); }
  void Enter(int state);
  void Restart();
  void Join();
  void Leave();
  // The earliest exit point of the state's exit-time transitions (and any state's) in `w`.
  bool FirstExitPoint(const AnimatorState& s, const Window& w, double& at) const;
  // The same for the current state's step, kept from the last step rather than looked for
  // through the transitions again each frame.
  bool KeptExitPoint(const AnimatorState& s, const Window& w, double& at);
  bool ExitPoint(const AnimatorTransition& t, const AnimatorState& s, const Window& w, double& at) const;
  // The first exit point of `t` after `from` (from `from` itself when `inclusive`).
  bool PointAfter(const AnimatorTransition& t, const AnimatorState& s, double from, bool inclusive, double& at) const;
  // The earliest of them over the state's exit-time transitions; infinity when none comes.
  double NextExitPoint(const AnimatorState& s, double from, bool inclusive) const;
  // The exit-time transition to take at the exit point `exitAt`, if any.
  const AnimatorTransition* ChooseTimed(const AnimatorState& s, const Window& w, double exitAt) const;
  bool Allowed(const AnimatorTransition& t) const;
  bool Holds(const AnimatorTransition& t) const;
  // Fires the events of `s` in `w`; false when one of them moved the animator on (Play,
  // hidden, a new controller), so the step must end.
  bool FireEvents(const AnimatorState& s, const Window& w, uint32_t entry);
  void Fire(const AnimationEvent& e);
  // The time the current state's pose is sampled at: within the length, a pass of it looping.
  double PoseTime(const AnimatorState& s);
  // What a track writes to, found once and kept while the room's hierarchy stays as it was (a
  // path search and a type search per track and frame added up), and its last sample, kept for
  // a pose that holds still (a finished state, time standing still).
  struct TrackTarget {
    uint64_t version = 0;  // the room's hierarchy version it was found in; 0: not yet
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Image* image = nullptr;
    SpriteRenderer* spriteRenderer = nullptr;
    double sampledAt = -1.0;  // state times are never negative
    std::array<float, 4> value{};
    const AnimationKey* key = nullptr;
    size_t hint = 0;  // the key the last sample fell after
  };
  // Writes a track other than an active flag on `object`, its found target.
  void ApplyTrack(TrackTarget& target, GameObject& object, const AnimationTrack& track, double time);
  // The transition on conditions alone to take from the current state, if any; remembers when
  // there is none (see Step).
  const AnimatorTransition* UntimedChoice(const AnimatorState& s);
  // A parameter value changed (set, reset, or a trigger consumed).
  void ParameterChanged() { ++parameterChanges_; }
  void Resolve(TrackTarget& target, const AnimationTrack& track, uint64_t version);
  // The track's value (blending tracks) or key (stepping ones) at `time`.
  // Inline, as most tracks of a pose are constant or already sampled at `time`.
  static const std::array<float, 4>& ValueAt(TrackTarget& target, const AnimationTrack& track, double time) {
    if (track.constant) return track.keys.front().value;
    if (target.sampledAt != time) Resample(target, track, time);
    return target.value;
  }
  static void Resample(TrackTarget& target, const AnimationTrack& track, double time);
  static const AnimationKey& KeyAt(TrackTarget& target, const AnimationTrack& track, double time);
  // The parameter `name` when it is of kind `a` or `b`; -1 (logged once) otherwise.
  int ParameterIndex(std::string_view name, AnimatorParameter::Kind a, AnimatorParameter::Kind b) const;
  // Logs `problem` about `name` once per controller.
  void Warn(std::string_view problem, std::string_view name) const;

  const AnimatorController* controller_ = nullptr;
  std::vector<int> values_;  // one per parameter
  int state_ = -1;
  double time_ = 0.0;
  bool entryPending_ = false;      // time 0 not passed yet
  bool exitCheckPending_ = false;  // stopped on an exit point that the next step checks
  uint32_t entry_ = 0;             // moves on with every entry, Play, hide and controller change
  float speed_ = 1.0f;
  UpdateMode mode_ = UpdateMode::Normal;
  bool enabled_ = true;
  std::vector<TrackTarget> targets_;  // one per track of the controller (AnimatorState::firstTrack)
  double loops_ = 0.0;                // whole passes of the looping state at the last pose
  double nextExit_ = 0.0;             // KeptExitPoint's, for entry exitEntry_
  uint32_t exitEntry_ = 0;
  // UntimedChoice found nothing in entry `untimedEntry_` at parameter change count
  // `untimedParameters_`.
  uint64_t parameterChanges_ = 0;
  uint32_t untimedEntry_ = 0;
  uint64_t untimedParameters_ = ~uint64_t{0};
  AnimationSystem* system_ = nullptr;  // while in its frame
  uint64_t serial_ = 0;                // creation order, handed out by the system
};
