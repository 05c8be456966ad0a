#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEventArg.h"
#include "platform/anim/AnimationTrack.h"

// A parameter the game sets on its animators. Bools and triggers hold 0 or 1.
struct AnimatorParameter {
  enum class Kind { Int, Bool, Trigger };
  std::string name;
  Kind kind = Kind::Int;
  int defaultValue = 0;
};

// One test a transition makes on a parameter. Bools and triggers hold when the value is set;
// a trigger condition's transition consumes the trigger.
struct AnimatorCondition {
  enum class Op { Equals, NotEquals, Greater, Less, IsSet, IsClear };
  int parameter = 0;  // index into the controller's parameters
  Op op = Op::Equals;
  int value = 0;
};

// A move from one state (or from any state) to another. Transitions are instant: the new state
// takes over on the frame the transition is taken, with no blend between the two (`duration`
// is read for the authors' benefit and otherwise ignored).
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  // Normalised time of the source state (1 = its end) at which the transition may be taken.
  // Below 1 it comes round again on every further pass of the state's length.
  float exitTime = 1.0f;
  float duration = 0.0f;
  // For transitions from any state: whether they may restart the state they lead to.
  bool canTransitionToSelf = false;
};

// A call of a game operation at `time` seconds into a state.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  AnimationEventArg arg;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds, above 0
  bool loop = false;
  float speed = 1.0f;   // 0 or more
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;              // in time order (file order among equals)
  std::vector<const AnimatorTransition*> exits;    // this state's own transitions, in file order

  // Worked out once the controller is read, so that a frame does not have to sort it out again:
  // the transitions that wait for no exit time, then those that do, each list from any state
  // first and then the state's own, in file order (the order they are tried in).
  std::vector<const AnimatorTransition*> untimed;
  std::vector<const AnimatorTransition*> timed;
  // Whether some track's value depends on the time (one that is not constant).
  bool animates = false;
  // Where this state's tracks begin in a numbering of every track of the controller.
  size_t firstTrack = 0;
};

// An animation state machine as authored in data/anim/NAME.json: parameters, states with their
// keyframed tracks and events, the default state, and the transitions. Immutable once loaded;
// animators share it through a const pointer, so it must outlive them (the AnimatorLibrary does).
class AnimatorController {
public:
  // Reads `file`, one of data/anim/; the controller is named after the file's stem. Throws
  // DataError (a std::runtime_error) with one line naming "data/anim/<file>" and the field at
  // fault.
  static AnimatorController LoadFile(const std::filesystem::path& file);
  // Reads controller JSON `text`; `source` names it in error messages.
  static AnimatorController Parse(std::string_view text, std::string name, std::string_view source);

  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;
  AnimatorController(AnimatorController&&) = default;
  AnimatorController& operator=(AnimatorController&&) = default;

  const std::string& Name() const { return name_; }
  const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
  const std::vector<AnimatorState>& States() const { return states_; }
  int DefaultState() const { return defaultState_; }
  // Transitions from any state, in file order; they are tried before a state's own.
  const std::vector<const AnimatorTransition*>& AnyStateTransitions() const { return anyState_; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
  // Tracks of every state together.
  size_t TrackCount() const { return trackCount_; }

  // Index of the state or parameter called `name`, or -1.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

private:
  friend class AnimatorControllerReader;
  AnimatorController() = default;
  // Points each state's exits and the any-state list into `transitions_`, and works out what
  // each state and track keeps for the frames (see AnimatorState).
  void LinkTransitions();

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<const AnimatorTransition*> anyState_;
  int defaultState_ = 0;
  size_t trackCount_ = 0;
};
