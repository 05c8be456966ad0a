#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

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

bool After(double x, double from, bool inclusive) { return inclusive ? x >= from - kSlack : x > from + kSlack; }
bool Within(double x, double to) { return x <= to + kSlack; }
}  // namespace

Animator::Animator(const AnimatorController* controller) { SetController(controller); }

Animator::~Animator() { Leave(); }

void Animator::OnAttached() {
  // Creation order is the step order; the system counts, as no global may.
  if (AnimationSystem* system = Context().Service<AnimationSystem>()) serial_ = system->TakeSerial();
}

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
  state_ = -1;
  targetsState_ = -1;
  ++entry_;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->Parameters()) values_.push_back(p.defaultValue);
  // Room for the targets of the state with the most tracks, so that no frame allocates them.
  size_t tracks = 0;
  for (const AnimatorState& st : controller_->States()) tracks = std::max(tracks, st.tracks.size());
  targets_.reserve(tracks);
  Enter(controller_->DefaultState());
}

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0.0;
  entryPending_ = true;
  exitCheckPending_ = false;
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
  Enter(index);
}

// --- parameters ---

int Animator::ParameterIndex(std::string_view name, AnimatorParameter::Kind a, AnimatorParameter::Kind b) const {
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
  if (i >= 0) values_[static_cast<size_t>(i)] = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Int, AnimatorParameter::Kind::Int);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Bool, AnimatorParameter::Kind::Bool);
  if (i >= 0) values_[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Bool, AnimatorParameter::Kind::Trigger);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Trigger, AnimatorParameter::Kind::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, AnimatorParameter::Kind::Trigger, AnimatorParameter::Kind::Trigger);
  if (i >= 0) values_[static_cast<size_t>(i)] = 0;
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
  const bool atExit = FirstExitPoint(s, exits, exitAt);
  const double reach = atExit ? std::max(time_, exitAt) : end;
  time_ = reach;
  if (!FireEvents(s, {events.from, events.inclusive, reach}, entry)) {
    if (system_) ApplyPose();
    return;
  }

  if (const AnimatorTransition* t = Choose(s, exits, atExit, exitAt)) {
    for (const AnimatorCondition& c : t->conditions)
      if (controller_->Parameters()[static_cast<size_t>(c.parameter)].kind == AnimatorParameter::Kind::Trigger)
        values_[static_cast<size_t>(c.parameter)] = 0;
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
  ApplyPose();
}

bool Animator::ExitPoint(const AnimatorTransition& t, const AnimatorState& s, const Window& w, double& at) const {
  if (!t.hasExitTime) return false;
  const double length = static_cast<double>(s.length);
  const double e = static_cast<double>(t.exitTime);
  double point = e * length;
  if (e < 1.0) {
    // Exit times below 1 come round on every pass of the length: the first one in the window.
    double k = std::max(0.0, std::floor(w.from / length - e));
    point = (e + k) * length;
    while (!After(point, w.from, w.inclusive)) point = (e + ++k) * length;
  }
  if (!After(point, w.from, w.inclusive) || !Within(point, w.to)) return false;
  at = point;
  return true;
}

bool Animator::FirstExitPoint(const AnimatorState& s, const Window& w, double& at) const {
  bool found = false;
  double point = 0.0;
  auto consider = [&](const AnimatorTransition* t) {
    if (ExitPoint(*t, s, w, point) && (!found || point < at)) {
      at = point;
      found = true;
    }
  };
  for (const AnimatorTransition* t : controller_->AnyStateTransitions()) consider(t);
  for (const AnimatorTransition* t : s.exits) consider(t);
  return found;
}

bool Animator::Allowed(const AnimatorTransition& t) const {
  return t.from != AnimatorTransition::kAnyState || t.to != state_ || t.canTransitionToSelf;
}

bool Animator::Holds(const AnimatorTransition& t) const {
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

const AnimatorTransition* Animator::Choose(const AnimatorState& s, const Window& w, bool atExit, double exitAt) const {
  for (const AnimatorTransition* t : controller_->AnyStateTransitions())
    if (!t->hasExitTime && Allowed(*t) && Holds(*t)) return t;
  for (const AnimatorTransition* t : s.exits)
    if (!t->hasExitTime && Holds(*t)) return t;
  if (!atExit) return nullptr;
  double point = 0.0;
  auto exitsHere = [&](const AnimatorTransition* t) {
    return ExitPoint(*t, s, w, point) && point <= exitAt && Allowed(*t) && Holds(*t);
  };
  for (const AnimatorTransition* t : controller_->AnyStateTransitions())
    if (exitsHere(t)) return t;
  for (const AnimatorTransition* t : s.exits)
    if (exitsHere(t)) return t;
  return nullptr;
}

bool Animator::FireEvents(const AnimatorState& s, const Window& w, uint32_t entry) {
  if (s.events.empty()) return true;
  auto passes = [&](double x) { return After(x, w.from, w.inclusive) && Within(x, w.to); };
  if (!s.loop) {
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
  bool handled = false;
  for (size_t i = 0; i < self.Components().size(); ++i)
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(self.Components()[i].get()))
      handled = r->OnAnimationEvent(e.function, e.arg) || handled;
  if (!handled) Warn("no component takes the animation event", e.function);
}

// --- the pose ---

void Animator::ApplyPose() {
  if (!controller_ || state_ < 0 || !IsActiveAndEnabled()) return;
  const AnimatorState& s = State();
  const double length = static_cast<double>(s.length);
  // Within the first pass the remainder is the time itself, exactly; fmod is the slow way there.
  const double time = s.loop ? (time_ >= 0.0 && time_ < length ? time_ : std::fmod(time_, length)) : std::min(time_, length);
  for (size_t i = 0; i < s.tracks.size(); ++i) {
    ApplyTrack(i, s.tracks[i], time);
    if (!IsActiveAndEnabled()) return;  // the state hid its own object
  }
}

const Animator::TrackTarget& Animator::TargetOf(size_t index, const AnimationTrack& track) {
  const uint64_t version = GetRoom().HierarchyVersion();
  if (targetsState_ != state_ || targetsVersion_ != version) {
    targets_.assign(State().tracks.size(), TrackTarget{});
    targetsState_ = state_;
    targetsVersion_ = version;
  }
  TrackTarget& t = targets_[index];
  if (t.resolved) return t;
  t.resolved = true;
  t.object = track.path.empty() ? &GetGameObject() : GetGameObject().Find(track.path);
  if (!t.object) return t;
  switch (track.property) {
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Color:
      t.graphic = t.object->GetComponent<Graphic>();
      if (!t.graphic) t.spriteRenderer = t.object->GetComponent<SpriteRenderer>();
      break;
    case AnimatedProperty::Sprite:
      t.image = t.object->GetComponent<Image>();
      if (!t.image) t.spriteRenderer = t.object->GetComponent<SpriteRenderer>();
      break;
    default: break;
  }
  return t;
}

void Animator::ApplyTrack(size_t index, const AnimationTrack& track, double time) {
  // Copied: what the track does may change the hierarchy, and the targets with it.
  const TrackTarget found = TargetOf(index, track);
  GameObject* target = found.object;
  if (!target || target->Destroying()) {
    Warn("no object at the track path", track.path);
    return;
  }
  Transform& tf = target->GetTransform();
  switch (track.property) {
    case AnimatedProperty::Scale: {
      const auto v = track.Sample(time);
      tf.SetLocalScale({v[0], v[1]});
      return;
    }
    case AnimatedProperty::Position: {
      const auto v = track.Sample(time);
      tf.SetLocalPosition({v[0], v[1]});
      return;
    }
    case AnimatedProperty::Rotation:
      tf.SetLocalRotation(track.Sample(time)[0]);
      return;
    case AnimatedProperty::AnchoredPosition: {
      RectTransform* rect = target->GetRectTransform();
      if (!rect) {
        Warn("no RectTransform for anchoredPosition at the track path", track.path);
        return;
      }
      const auto v = track.Sample(time);
      rect->SetAnchoredPosition({v[0], v[1]});
      return;
    }
    case AnimatedProperty::Alpha:
    case AnimatedProperty::Color: {
      const auto v = track.Sample(time);
      if (Graphic* g = found.graphic) {
        if (track.property == AnimatedProperty::Alpha)
          g->SetAlpha(v[0]);
        else
          g->SetColor({v[0], v[1], v[2], v[3]});
      } else if (SpriteRenderer* r = found.spriteRenderer) {
        if (track.property == AnimatedProperty::Alpha)
          r->SetAlpha(v[0]);
        else
          r->SetColor({v[0], v[1], v[2], v[3]});
      } else {
        Warn("no Graphic or SpriteRenderer to colour at the track path", track.path);
      }
      return;
    }
    case AnimatedProperty::Active:
      target->SetActive(track.KeyAt(time).value[0] > 0.5f);
      return;
    case AnimatedProperty::Sprite: {
      const std::string& sprite = track.KeyAt(time).sprite;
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

void Animator::Warn(std::string_view problem, std::string_view name) const {
  AnimationSystem* system = system_ ? system_ : Context().Service<AnimationSystem>();
  if (system && !system->FirstReport(controller_, problem, name)) return;
  const char* controller = controller_ ? controller_->Name().c_str() : "";
  Log::Printf(LogLevel::Warning, "animator on \"%s\" (controller \"%s\"): %.*s \"%.*s\"",
              GetGameObject().Name().c_str(), controller, static_cast<int>(problem.size()), problem.data(),
              static_cast<int>(name.size()), name.data());
}
