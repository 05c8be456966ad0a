#include "platform/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// Event times and exit points written on frame boundaries (0.5 s at 60 frames a second) are
// reached on that frame although the summed frame times may fall a hair short: the same slack
// as the engine's waits.
constexpr double kSlack = 1e-6;

// An exclusive start keeps a point from counting twice. A point at 0.5 is reached by a window
// ending at 0.4999995, thanks to the slack, and the next window, starting there, leaves it out
// because 0.5 is not above 0.5000005.
bool After(double x, double from, bool inclusive) { return inclusive ? x >= from - kSlack : x > from + kSlack; }
bool Within(double x, double to) { return x <= to + kSlack; }
}  // namespace

// Works before the component has an object, because SetController touches only the animator's own
// fields and the controller.
Animator::Animator(const AnimatorController* controller) { SetController(controller); }

// The system holds a plain pointer to this animator, so it must be taken off the list before the
// memory goes.
Animator::~Animator() { Leave(); }

void Animator::OnAttached() {
  // Creation order is the step order; the system counts, as no global may.
  if (AnimationSystem* system = Context().Service<AnimationSystem>()) serial_ = system->TakeSerial();
}

// Showing the object starts the default state over, but the parameters keep their values, set
// triggers included.
void Animator::OnEnable() {
  if (!enabled_) return;
  Restart();
  Join();
}

void Animator::OnDisable() {
  Leave();
  ++entry_;  // a step under way (the event that hid us) ends here
}

void Animator::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // On this return only the flag has changed; OnEnable reads it the next time it runs.
  if (!IsActiveAndEnabled()) return;
  if (enabled) {
    Restart();
    Join();
  } else {
    Leave();
    ++entry_;
  }
}

void Animator::Join() {
  // A set system_ means already joined. The system clears it itself when the room unloads or the
  // system is destroyed, so Leave then has nothing to do.
  if (system_ || !enabled_ || !IsActiveAndEnabled()) return;
  system_ = Context().Service<AnimationSystem>();
  if (system_) system_->Add(*this);
}

void Animator::Leave() {
  if (!system_) return;
  system_->Remove(*this);
  system_ = nullptr;
}

void Animator::SetController(const AnimatorController* controller) {
  controller_ = controller;
  values_.clear();
  ParameterChanged();
  state_ = -1;
  targets_.clear();
  ++entry_;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->Parameters()) values_.push_back(p.defaultValue);
  // The targets of every state's tracks, kept across state changes; no frame allocates them.
  targets_.resize(controller_->TrackCount());
  Enter(controller_->DefaultState());
}

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0.0;
  // Makes the next step's window include time 0, so that events and exit points at the very start
  // of the state are not missed.
  entryPending_ = true;
  exitCheckPending_ = false;
  // Changes even when the same state is entered again, so a handler that replays the current state
  // also ends the step.
  ++entry_;
}

void Animator::Restart() {
  if (controller_) Enter(controller_->DefaultState());
}

void Animator::Play(std::string_view stateName) {
  if (!controller_) {
    Warn("Play without a controller, state", stateName);
    return;
  }
  const int index = controller_->FindState(stateName);
  if (index < 0) {
    Warn("Play of an unknown state", stateName);
    return;
  }
  // Starts the state from 0 even if it is already playing. Its pose and its first events come with
  // the next step, not here.
  Enter(index);
}

// --- parameters ---

int Animator::ParameterIndex(std::string_view name, AnimatorParameter::Kind a, AnimatorParameter::Kind b) const {
  // Accepts either of two kinds; callers that want just one pass it twice. Each failure warns and
  // gives -1, which setters ignore and getters turn into 0 or false.
  if (!controller_) {
    Warn("parameter used without a controller", name);
    return -1;
  }
  const int index = controller_->FindParameter(name);
  if (index < 0) {
    Warn("unknown parameter", name);
    return -1;
  }
  const AnimatorParameter::Kind kind = controller_->Parameters()[static_cast<size_t>(index)].kind;
  if (kind != a && kind != b) {
    Warn("parameter used as another kind", name);
    return -1;
  }
  return index;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Int, AnimatorParameter::Kind::Int);
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = value;
    ParameterChanged();
  }
}

int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Int, AnimatorParameter::Kind::Int);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Bool, AnimatorParameter::Kind::Bool);
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = value ? 1 : 0;
    ParameterChanged();
  }
}

bool Animator::GetBool(std::string_view name) const {
  // Triggers are readable here too, and read true while they are still set.
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Bool, AnimatorParameter::Kind::Trigger);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Trigger, AnimatorParameter::Kind::Trigger);
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = 1;
    ParameterChanged();
  }
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Trigger, AnimatorParameter::Kind::Trigger);
  if (i >= 0) {
    values_[static_cast<size_t>(i)] = 0;
    ParameterChanged();
  }
}

// --- state ---

std::string_view Animator::CurrentStateName() const {
  return controller_ && state_ >= 0 ? std::string_view(State().name) : std::string_view();
}

bool Animator::IsInState(std::string_view stateName) const {
  return controller_ && state_ >= 0 && State().name == stateName;
}

float Animator::NormalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  // Goes past 1 as the state runs on, whether it loops or not: 1.25 s in a state 0.5 s long gives
  // 2.5.
  return static_cast<float>(time_ / static_cast<double>(State().length));
}

// --- the step ---

void Animator::Step(double dt) {
  if (!controller_ || state_ < 0 || !IsActiveAndEnabled()) return;
  const uint32_t entry = entry_;
  const AnimatorState& s = State();
  const double rate = Rate(s);
  const double end = time_ + std::max(0.0, dt) * rate;
  const Window events{time_, entryPending_, end};
  const Window exits{time_, entryPending_ || exitCheckPending_, end};
  entryPending_ = false;
  exitCheckPending_ = false;

  double exitAt = 0.0;
  const bool atExit = !s.timed.empty() && KeptExitPoint(s, exits, exitAt);
  const double reach = atExit ? std::max(time_, exitAt) : end;
  time_ = reach;
  if (!s.events.empty() && !FireEvents(s, {events.from, events.inclusive, reach}, entry)) {
    if (system_) ApplyPose();
    return;
  }

  // Whether a transition on conditions alone holds depends on the parameters and the state
  // alone, so an idle state waiting for a parameter tests its conditions again only once one
  // of them has changed.
  const bool untimedKnown = s.untimed.empty() || (untimedEntry_ == entry_ && untimedParameters_ == parameterChanges_);
  const AnimatorTransition* t = untimedKnown ? nullptr : UntimedChoice(s);
  if (!t && atExit) t = ChooseTimed(s, exits, exitAt);
  if (t) {
    for (const AnimatorCondition& c : t->conditions)
      if (controller_->Parameters()[static_cast<size_t>(c.parameter)].kind == AnimatorParameter::Kind::Trigger)
        values_[static_cast<size_t>(c.parameter)] = 0;
    ParameterChanged();
    // The rest of the frame after the exit point belongs to the new state, in real seconds.
    const double rest = rate > 0.0 ? std::max(0.0, end - reach) / rate : 0.0;
    Enter(t->to);
    const uint32_t entered = entry_;
    const AnimatorState& next = State();
    double to = rest * Rate(next);
    entryPending_ = false;
    double nextExit = 0.0;
    if (FirstExitPoint(next, {0.0, true, to}, nextExit)) {
      // Its own exit waits for the next step: one transition a frame.
      to = std::max(0.0, nextExit);
      exitCheckPending_ = true;
    }
    time_ = to;
    if (!FireEvents(next, {0.0, true, to}, entered)) {
      if (system_) ApplyPose();
      return;
    }
  } else if (atExit && end > reach) {
    time_ = end;
    if (!FireEvents(s, {reach, false, end}, entry)) {
      if (system_) ApplyPose();
      return;
    }
  }
  // Nothing that ran on the way (events) hid the animator or changed its controller: either
  // would have moved the entry on and ended the step above.
  WritePose();
}

bool Animator::PointAfter(const AnimatorTransition& t, const AnimatorState& s, double from, bool inclusive,
                          double& at) const {
  if (!t.hasExitTime) return false;
  const double length = static_cast<double>(s.length);
  const double e = static_cast<double>(t.exitTime);
  double point = e * length;
  if (e < 1.0) {
    // Exit times below 1 come round on every pass of the length: the first one in the window.
    double k = std::max(0.0, std::floor(from / length - e));
    point = (e + k) * length;
    while (!After(point, from, inclusive)) point = (e + ++k) * length;
  }
  if (!After(point, from, inclusive)) return false;
  at = point;
  return true;
}

bool Animator::ExitPoint(const AnimatorTransition& t, const AnimatorState& s, const Window& w, double& at) const {
  double point = 0.0;
  if (!PointAfter(t, s, w.from, w.inclusive, point) || !Within(point, w.to)) return false;
  at = point;
  return true;
}

double Animator::NextExitPoint(const AnimatorState& s, double from, bool inclusive) const {
  double next = std::numeric_limits<double>::infinity();
  double point = 0.0;
  for (const AnimatorTransition* t : s.timed)
    if (PointAfter(*t, s, from, inclusive, point) && point < next) next = point;
  return next;
}

bool Animator::FirstExitPoint(const AnimatorState& s, const Window& w, double& at) const {
  // The earliest point after the window's start is in the window, or none is.
  const double next = NextExitPoint(s, w.from, w.inclusive);
  if (!Within(next, w.to)) return false;
  at = next;
  return true;
}

bool Animator::KeptExitPoint(const AnimatorState& s, const Window& w, double& at) {
  // The earliest exit point after the last start stays the earliest after a later start for as
  // long as it lies after it: the state's time only goes on. Entering, or a start on a point
  // itself, looks again.
  if (w.inclusive || exitEntry_ != entry_ || !After(nextExit_, w.from, false)) {
    nextExit_ = NextExitPoint(s, w.from, w.inclusive);
    exitEntry_ = entry_;
  }
  if (!Within(nextExit_, w.to)) return false;
  at = nextExit_;
  return true;
}

// Without this check, an any-state transition whose conditions stay true would restart its own
// target state on every step. Transitions that belong to a state may lead back to it freely.
bool Animator::Allowed(const AnimatorTransition& t) const {
  return t.from != AnimatorTransition::kAnyState || t.to != state_ || t.canTransitionToSelf;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // All conditions must be met; a transition with none always holds.
  for (const AnimatorCondition& c : t.conditions) {
    const int v = values_[static_cast<size_t>(c.parameter)];
    bool ok = false;
    switch (c.op) {
      case AnimatorCondition::Op::Equals: ok = v == c.value; break;
      case AnimatorCondition::Op::NotEquals: ok = v != c.value; break;
      case AnimatorCondition::Op::Greater: ok = v > c.value; break;
      case AnimatorCondition::Op::Less: ok = v < c.value; break;
      case AnimatorCondition::Op::IsSet: ok = v != 0; break;
      case AnimatorCondition::Op::IsClear: ok = v == 0; break;
    }
    if (!ok) return false;
  }
  return true;
}

const AnimatorTransition* Animator::UntimedChoice(const AnimatorState& s) {
  // Allowed only ever turns down a transition from any state into the current one.
  for (const AnimatorTransition* t : s.untimed)
    if (Allowed(*t) && Holds(*t)) return t;
  untimedEntry_ = entry_;
  untimedParameters_ = parameterChanges_;
  return nullptr;
}

const AnimatorTransition* Animator::ChooseTimed(const AnimatorState& s, const Window& w, double exitAt) const {
  double point = 0.0;
  for (const AnimatorTransition* t : s.timed)
    if (ExitPoint(*t, s, w, point) && point <= exitAt && Allowed(*t) && Holds(*t)) return t;
  return nullptr;
}

bool Animator::FireEvents(const AnimatorState& s, const Window& w, uint32_t entry) {
  if (s.events.empty()) return true;
  auto passes = [&](double x) { return After(x, w.from, w.inclusive) && Within(x, w.to); };
  if (!s.loop) {
    // Past the last event (a state played out, holding its pose) there is nothing to look at.
    if (!After(static_cast<double>(s.events.back().time), w.from, w.inclusive)) return true;
    for (const AnimationEvent& e : s.events) {
      if (!passes(static_cast<double>(e.time))) continue;
      Fire(e);
      if (entry_ != entry) return false;
    }
    return true;
  }
  // Every pass of the loop inside the window, in time order: an event at the end of one pass
  // fires before an event at the start of the next.
  const double length = static_cast<double>(s.length);
  auto first = static_cast<int64_t>(std::max(0.0, std::floor((w.from - kSlack) / length) - 1.0));
  const auto last = static_cast<int64_t>(std::floor((w.to + kSlack) / length));
  first = std::max(first, last - (kMaxLoopsPerStep - 1));
  for (int64_t k = first; k <= last; ++k) {
    const double base = static_cast<double>(k) * length;
    for (const AnimationEvent& e : s.events) {
      if (!passes(base + static_cast<double>(e.time))) continue;
      Fire(e);
      if (entry_ != entry) return false;
    }
  }
  return true;
}

void Animator::Fire(const AnimationEvent& e) {
  // Every receiver of the object hears it, as a message to the object would reach each of its
  // components. A receiver may add components while handling it, so no iterator is held.
  const GameObject& self = GetGameObject();
  // The call below stands before the `||`, so each receiver is asked even when an earlier one has
  // taken the event.
  bool handled = false;
  for (size_t i = 0; i < self.Components().size(); ++i)
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(self.Components()[i].get()))
      handled = r->OnAnimationEvent(e.function, e.arg) || handled;
  if (!handled) Warn("no component takes the animation event", e.function);
}

// --- the pose ---

double Animator::LoopRemainder(double time, double length, double& passes) {
  // time - n * length for the whole passes n is exact (fmod's own result), so a fused
  // multiply-add, rounding once, gives it to the bit; a wrong n shows as a result outside the
  // length and is corrected.
  double r = std::fma(-passes, length, time);
  if (r >= 0.0 && r < length) return r;
  passes = std::floor(time / length);
  if (!(passes < 0x1p52)) {  // not finite, or past where whole counts are exact
    passes = 0.0;
    return std::fmod(time, length);
  }
  // The quotient was rounded, so the count may be one off either way.
  r = std::fma(-passes, length, time);
  if (r < 0.0) r = std::fma(-(passes -= 1.0), length, time);
  if (r >= length) r = std::fma(-(passes += 1.0), length, time);
  if (r >= 0.0 && r < length) return r;
  passes = 0.0;
  return std::fmod(time, length);
}

double Animator::PoseTime(const AnimatorState& s) {
  const double length = static_cast<double>(s.length);
  if (!s.loop) return std::min(time_, length);
  // Within the first pass the remainder is the time itself.
  if (time_ >= 0.0 && time_ < length) return time_;
  return LoopRemainder(time_, length, loops_);
}

void Animator::ApplyPose() {
  if (controller_ && state_ >= 0 && IsActiveAndEnabled()) WritePose();
}

void Animator::Resample(TrackTarget& t, const AnimationTrack& track, double time) {
  t.value = track.Sample(time, t.hint);
  t.sampledAt = time;
}

const AnimationKey& Animator::KeyAt(TrackTarget& t, const AnimationTrack& track, double time) {
  if (track.constant) return track.keys.front();
  if (t.sampledAt != time || !t.key) {
    t.key = &track.KeyAt(time, t.hint);
    t.sampledAt = time;
  }
  return *t.key;
}

namespace {
// Equal to the bit: such a write would change nothing, and is left out so that it moves no
// version on (a transform's write may in time invalidate what was worked out from it).
bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool Same(Vec2 a, Vec2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }

// The colour an alpha or colour track leaves on `current`. The setters change nothing when it
// is equal, so neither is a call needed then.
::Color Painted(::Color current, AnimatedProperty property, const std::array<float, 4>& v) {
  if (property == AnimatedProperty::Alpha) {
    current.a = v[0];
    return current;
  }
  return {v[0], v[1], v[2], v[3]};
}
}  // namespace

// Written into the pose loop: a call per track cost more than most tracks do.
[[gnu::always_inline]] inline void Animator::ApplyTrack(TrackTarget& found, GameObject& target, const AnimationTrack& track, double time) {
  Transform& tf = target.GetTransform();
  switch (track.property) {
    case AnimatedProperty::Scale: {
      const auto& v = ValueAt(found, track, time);
      const Vec2 scale{v[0], v[1]};
      if (!Same(tf.LocalScale(), scale)) tf.SetLocalScale(scale);
      return;
    }
    case AnimatedProperty::Position: {
      const auto& v = ValueAt(found, track, time);
      const Vec2 position{v[0], v[1]};
      if (!Same(tf.LocalPosition(), position)) tf.SetLocalPosition(position);
      return;
    }
    case AnimatedProperty::Rotation: {
      const float rotation = ValueAt(found, track, time)[0];
      if (!Same(tf.LocalRotation(), rotation)) tf.SetLocalRotation(rotation);
      return;
    }
    case AnimatedProperty::AnchoredPosition: {
      RectTransform* rect = target.GetRectTransform();
      if (!rect) {
        Warn("no RectTransform for anchoredPosition at the track path", track.path);
        return;
      }
      const auto& v = ValueAt(found, track, time);
      rect->SetAnchoredPosition({v[0], v[1]});
      return;
    }
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Color: {
      const auto& v = ValueAt(found, track, time);
      if (Graphic* g = found.graphic) {
        const ::Color c = Painted(g->GetColor(), track.property, v);
        if (!(g->GetColor() == c)) g->SetColor(c);
      } else if (SpriteRenderer* r = found.spriteRenderer) {
        const ::Color c = Painted(r->GetColor(), track.property, v);
        if (!(r->GetColor() == c)) r->SetColor(c);
      } else {
        Warn("no Graphic or SpriteRenderer to colour at the track path", track.path);
      }
      return;
    }
    case AnimatedProperty::Active:  // written by WritePose
      return;
    case AnimatedProperty::Sprite: {
      const std::string& sprite = KeyAt(found, track, time).sprite;
      if (Image* image = found.image)
        image->SetSprite(sprite);
      else if (SpriteRenderer* r = found.spriteRenderer)
        r->SetSprite(sprite);
      else
        Warn("no Image or SpriteRenderer for the sprite at the track path", track.path);
      return;
    }
  }
}

void Animator::WritePose() {
  const AnimatorState& s = State();
  const size_t count = s.tracks.size();
  if (count == 0) return;
  const AnimatorController* controller = controller_;
  // Constant tracks do not care about the time; a pose of nothing but those skips working it out.
  const double time = s.animates ? PoseTime(s) : 0.0;
  // Through the object, whose room is at hand, rather than a call per pose.
  const Room& room = GetGameObject().GetRoom();
  // The list stays where it is while the controller does (checked below).
  TrackTarget* targets = targets_.data() + s.firstTrack;
  for (size_t i = 0; i < count; ++i) {
    const AnimationTrack& track = s.tracks[i];
    TrackTarget& t = targets[i];
    if (t.version != room.HierarchyVersion()) Resolve(t, track, room.HierarchyVersion());
    GameObject* target = t.object;
    if (!target || target->Destroying()) {
      Warn("no object at the track path", track.path);
      continue;
    }
    if (track.property != AnimatedProperty::Active) {
      ApplyTrack(t, *target, track, time);
      continue;
    }
    target->SetActive(KeyAt(t, track, time).value[0] > 0.5f);
    // Only showing and hiding runs the game's code (OnEnable, OnDisable), which may hide this
    // object, give the animator another controller or change the hierarchy.
    if (!IsActiveAndEnabled() || controller_ != controller) return;
  }
}

void Animator::Resolve(TrackTarget& t, const AnimationTrack& track, uint64_t version) {
  t.version = version;
  t.graphic = nullptr;
  t.image = nullptr;
  t.spriteRenderer = nullptr;
  t.object = track.path.empty() ? &GetGameObject() : GetGameObject().Find(track.path);
  if (!t.object) return;
  // Only an object marked as having a Graphic (an Image is one) is worth searching for one.
  const bool graphic = t.object->HasMark(GameObject::kMarkGraphic);
  switch (track.property) {
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Color:
      if (graphic) t.graphic = t.object->GetComponent<Graphic>();
      if (!t.graphic) t.spriteRenderer = t.object->GetComponent<SpriteRenderer>();
      break;
    case AnimatedProperty::Sprite:
      if (graphic) t.image = t.object->GetComponent<Image>();
      if (!t.image) t.spriteRenderer = t.object->GetComponent<SpriteRenderer>();
      break;
    default: break;
  }
}

void Animator::Warn(std::string_view problem, std::string_view name) const {
  // Tracks run on every frame, so the system lets each problem through once per controller and
  // name; animators sharing a controller share that one report. With no system to remember it,
  // each warning is logged.
  AnimationSystem* system = system_ ? system_ : Context().Service<AnimationSystem>();
  if (system && !system->FirstReport(controller_, problem, name)) return;
  const char* controller = controller_ ? controller_->Name().c_str() : "";
  // The views need not end in a null character, hence the explicit lengths.
  Log::Printf(LogLevel::Warning, "animator on \"%s\" (controller \"%s\"): %.*s \"%.*s\"",
              GetGameObject().Name().c_str(), controller, static_cast<int>(problem.size()), problem.data(),
              static_cast<int>(name.size()), name.data());
}
