#include "platform/runtime/Engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/FrameHook.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"

namespace {
constexpr double kTimeSlack = 1e-6;  // see Time.cpp: whole-frame waits must not slip a frame

// What the failed step of a routine threw, for the report.
[[gnu::noinline]] std::string FailureOf(Routine::Handle h) {
  for (; h; h = h.promise().child) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        return e.what();
      } catch (...) {
        return "unknown error";
      }
    }
  }
  return {};
}

// A routine that threw has lost the rest of its work: that is a fault in the game, not a note.
void ReportFailure(std::string_view name, Routine::Handle root) {
  const std::string what = FailureOf(root);
  Log::Printf(LogLevel::Error, "routine \"%.*s\" failed: %s", static_cast<int>(name.size()), name.data(), what.c_str());
}
}  // namespace

Engine::Engine(AppContext& context) : context_(context), time_(context.GetTime()), random_(context.GetRandom()) {
  components_.reserve(4096);
  pendingAwake_.reserve(1024);
  routines_.reserve(1024);
  polled_.reserve(16);
  due_.reserve(16);
  pointerQueue_.reserve(64);
  pointerWork_.reserve(64);
}

// Hooks still registered hear OnRoomUnloading from here when a room is loaded, so a hook must
// outlive the engine or be removed first.
Engine::~Engine() { UnloadRoom(); }

void Engine::AddHook(FrameHook* hook) {
  if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}
void Engine::RemoveHook(FrameHook* hook) { std::erase(hooks_, hook); }

// --- components ---

void Engine::RegisterComponent(Component& c) {
  c.serial_ = nextSerial_++;
  c.slot_ = static_cast<int>(components_.size());
  components_.push_back(&c);
  if (c.IsActiveAndEnabled()) pendingStart_.Add(c);
  if (room_ && room_->Building()) {
    pendingAwake_.push_back(&c);
  } else {
    c.awoken_ = true;
    c.Awake();
    if (c.IsActiveAndEnabled()) c.OnEnable();
  }
}

void Engine::UnregisterComponent(Component& c) {
  if (c.routineCount_ > 0) StopRoutines(c, nullptr);
  if (c.slot_ >= 0 && c.slot_ < static_cast<int>(components_.size()) && components_[c.slot_] == &c) {
    components_[c.slot_] = nullptr;
    componentsDirty_ = true;
  }
  c.slot_ = -1;
  updates_.Remove(c);
  fixedUpdates_.Remove(c);
  pendingStart_.Remove(c);
  std::erase(pendingAwake_, &c);
}

void Engine::ActivityChanged(Component& c, bool active) {
  if (c.slot_ < 0) return;  // on its way out with its room
  if (!c.started_) {
    if (active)
      pendingStart_.Add(c);
    else
      pendingStart_.Remove(c);
    return;
  }
  if (active) {
    if (c.wantsUpdate_) updates_.Add(c, FrameCallsAt(c.frameCalls_).update);
    if (c.wantsFixedUpdate_) fixedUpdates_.Add(c, FrameCallsAt(c.frameCalls_).fixedUpdate);
  } else {
    if (c.wantsUpdate_) updates_.Remove(c);
    if (c.wantsFixedUpdate_) fixedUpdates_.Remove(c);
  }
}

void Engine::RunPendingAwakes() {
  // Awake may create more objects; those wake in the same pass, in creation order.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (c->awoken_) continue;
    c->awoken_ = true;
    c->Awake();
    if (c->IsActiveAndEnabled()) c->OnEnable();
  }
  pendingAwake_.clear();
}

// Closes the gaps in place and keeps creation order: [A, null, B] becomes [A, B], and B's slot_
// goes from 2 to 1. It must not run during a walk over components_, whose indexes it moves.
void Engine::CompactComponents() {
  if (!componentsDirty_) return;
  componentsDirty_ = false;
  size_t w = 0;
  for (size_t r = 0; r < components_.size(); ++r) {
    if (Component* c = components_[r]) {
      c->slot_ = static_cast<int>(w);
      components_[w++] = c;
    }
  }
  components_.resize(w);
}

// --- rooms ---

void Engine::UnloadRoom() {
  if (!room_) return;
  for (FrameHook* h : hooks_) h->OnRoomUnloading(*room_);
  // Routines first: their frames may hold pointers into the room's objects.
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].root) FinishRoutine(i);
  }
  routines_.clear();
  routineNames_.clear();
  deadRoutines_ = 0;
  gameWakes_.Clear();
  realWakes_.Clear();
  frameWakes_.Clear();
  polled_.clear();
  due_.clear();
  // The lists go before the objects, so that taking each component out finds nothing to do.
  updates_.Clear();
  fixedUpdates_.Clear();
  pendingStart_.Clear();
  room_.reset();
  components_.clear();
  pendingAwake_.clear();
  pointerQueue_.clear();
  componentsDirty_ = false;
}

void Engine::BuildRoom(int index) {
  UnloadRoom();
  const RoomLoader::Builder* builder = rooms_.BuilderOf(index);
  const std::string* name = rooms_.NameOf(index);
  room_ = std::make_unique<Room>(*this, index, name ? *name : std::string());
  rooms_.SetCurrent(index);
  room_->BeginBuild();
  if (builder && *builder) (*builder)(*room_);
  room_->EndBuild();
  for (FrameHook* h : hooks_) h->OnRoomLoaded(*room_);
}

void Engine::LoadRoomNow(int index) {
  rooms_.TakePending();
  BuildRoom(index);
}

void Engine::ApplyPendingLoad() {
  if (!rooms_.HasPending()) return;
  BuildRoom(rooms_.TakePending());
}

// --- application events ---

void Engine::SendApplicationPause(bool paused) {
  GetTime().SetPaused(paused);
  for (FrameHook* h : hooks_) h->OnApplicationPause(paused);
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
  }
  Settle();
}

void Engine::SendApplicationFocus(bool focused) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->IsActiveAndEnabled()) c->OnApplicationFocus(focused);
  }
  Settle();
}

void Engine::Settle() {
  for (FrameHook* h : hooks_) h->OnSettled();
}

// --- the frame ---

void Engine::RunFrame(double realDelta) {
  Time& time = GetTime();
  if (time.Paused()) {
    // In the background nothing of the game runs; only the outside world's time moves on.
    time.AdvanceRealOnly(realDelta);
    // Taps queued while in the background are dropped, so they do not all fire on return.
    pointerQueue_.clear();
    return;
  }
  time.BeginFrame(realDelta);
  if (room_) {
    // Starts come first: a tap on a room's very first frame must find the room set up (its
    // ticket drawn, its tables read), not reach a game manager that has not started yet.
    RunStarts();
    DispatchPointers();
    RunFixedSteps();
    RunStarts();  // what a tap or a FixedUpdate made starts before its first Update
    RunUpdates();
    ResumeRoutines();
    for (FrameHook* h : hooks_) h->OnAnimate(time.DeltaTimeDouble());
    room_->DeleteDestroyed();
    CompactComponents();
  }
  ApplyPendingLoad();
  for (FrameHook* h : hooks_) h->OnDraw();
  Settle();
}

void Engine::DispatchPointers() {
  if (pointerQueue_.empty()) return;
  // The swap leaves pointerQueue_ empty, so a tap pushed while these are handled waits for the
  // next frame and cannot move the vector under `e`. Both buffers keep their capacity.
  pointerWork_.swap(pointerQueue_);
  for (size_t i = 0; i < pointerWork_.size(); ++i) {
    const PointerEvent& e = pointerWork_[i];
    // A panel the previous tap opened starts before this tap can reach its buttons.
    if (i > 0) RunStarts();
    for (FrameHook* h : hooks_)
      if (h->OnPointer(e)) break;
  }
  pointerWork_.clear();
}

void Engine::RunFixedSteps() {
  Time& time = GetTime();
  while (time.TakeFixedStep()) {
    fixedUpdates_.CallEach();
    for (FrameHook* h : hooks_) h->OnPhysicsStep(Time::kFixedDeltaTime);
  }
}

void Engine::RunStarts() {
  // Start may create components or show hidden ones. A pass starts, in creation order, what was
  // made before it began; whatever a Start makes, or shows behind the point the pass has reached,
  // starts in the next pass, first thing after this one.
  while (!pendingStart_.Empty()) {
    bool startedAny = false;
    pendingStart_.Walk(
        [&](Component& c) {
          if (!c.awoken_) return;  // its room is still being built
          pendingStart_.Remove(c);
          c.started_ = true;
          startedAny = true;
          // It joins the frame's lists before its Start, so a Start that hides its own object
          // takes it out again.
          if (c.wantsUpdate_) updates_.Add(c, FrameCallsAt(c.frameCalls_).update);
          if (c.wantsFixedUpdate_) fixedUpdates_.Add(c, FrameCallsAt(c.frameCalls_).fixedUpdate);
          c.Start();
        },
        nextSerial_ - 1);
    if (!startedAny) break;
  }
}

void Engine::RunUpdates() {
  updates_.CallEach();
}

// --- routines ---

namespace {
void SetBit(std::vector<uint64_t>& bits, size_t i) { bits[i >> 6] |= uint64_t{1} << (i & 63); }
void ClearBit(std::vector<uint64_t>& bits, size_t i) { bits[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
}  // namespace

[[gnu::always_inline]] inline void Engine::FileRoutine(size_t index, Routine::Handle leaf) {
  RoutineRecord& r = routines_[index];
  r.leaf = leaf;
  const RoutineWait& w = leaf.promise().wait;
  const auto sleep = [&](WakeWheel& wheel, double when) {
    if (r.polled) {
      r.polled = false;
      ClearBit(polled_, index);
    }
    wheel.Add(when, static_cast<uint32_t>(index), w.sinceFrame);
  };
  // The common wait first, ahead of the table of the others.
  if (w.kind == RoutineWait::Kind::GameSeconds) {
    sleep(gameWakes_, w.until);
    return;
  }
  switch (w.kind) {
    case RoutineWait::Kind::GameSeconds: sleep(gameWakes_, w.until); break;
    case RoutineWait::Kind::RealSeconds: sleep(realWakes_, w.until); break;
    case RoutineWait::Kind::Frames: sleep(frameWakes_, static_cast<double>(w.sinceFrame + w.frames)); break;
    default:  // the next frame, or a condition asked every frame
      if (!r.polled) {
        r.polled = true;
        SetBit(polled_, index);
      }
      break;
  }
}

[[gnu::always_inline]] inline void Engine::AfterStep(size_t index) {
  RoutineRecord& r = routines_[index];
  // One walk down the chain of awaited routines finds both a failure and the innermost one,
  // whose wait is the one that counts.
  Routine::Handle leaf = r.root;
  bool failed = static_cast<bool>(leaf.promise().error);
  while (Routine::Handle child = leaf.promise().child) {
    leaf = child;
    failed |= static_cast<bool>(leaf.promise().error);
  }
  if (failed) [[unlikely]]
    DropFailed(index);
  if (r.dead || r.root.done())
    FinishRoutine(index);
  else
    FileRoutine(index, leaf);
}

[[gnu::noinline, gnu::cold]] void Engine::DropFailed(size_t index) {
  RoutineRecord& r = routines_[index];
  ReportFailure(routineNames_[index].View(), r.root);
  MarkDead(r);
}

bool Engine::StartRoutine(Component& owner, std::string_view name, Routine routine) {
  if (!routine.Valid()) return false;
  if (!owner.IsActiveAndEnabled()) {
    Log::Printf(LogLevel::Warning, "routine \"%.*s\" not started: its object \"%s\" is hidden",
                static_cast<int>(name.size()), name.data(), owner.GetGameObject().Name().c_str());
    return false;
  }
  Routine::Handle h = routine.Release();
  h.promise().time = &time_;
  RoutineRecord rec;
  rec.owner = &owner;
  rec.root = h;
  rec.leaf = h;
  rec.running = true;
  routines_.push_back(rec);
  RoutineName& stored = routineNames_.emplace_back();
  stored.length = static_cast<unsigned char>(std::min(name.size(), sizeof(stored.text)));
  std::memcpy(stored.text, name.data(), stored.length);
  const size_t words = (routines_.size() + 63) / 64;
  if (polled_.size() < words) {
    polled_.resize(words, 0);
    due_.resize(words, 0);
  }
  ++owner.routineCount_;
  const size_t index = routines_.size() - 1;
  h.resume();  // the first step runs inside the start call
  routines_[index].running = false;
  AfterStep(index);
  return true;
}

void Engine::MarkDead(RoutineRecord& r) {
  if (r.dead) return;
  r.dead = true;
  ++deadRoutines_;
}

void Engine::FinishRoutine(size_t index) {
  RoutineRecord& r = routines_[index];
  if (r.root) {
    r.root.destroy();
    r.root = {};
    r.leaf = {};
  }
  if (r.owner) --r.owner->routineCount_;
  r.owner = nullptr;
  MarkDead(r);
  if (r.polled) {
    r.polled = false;
    ClearBit(polled_, index);
  }
}

void Engine::FileRoutine(size_t index) {
  Routine::Handle leaf = routines_[index].root;
  while (leaf.promise().child) leaf = leaf.promise().child;
  FileRoutine(index, leaf);
}

void Engine::StopRoutines(Component& owner, const std::string_view* name) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineRecord& r = routines_[i];
    if (r.owner != &owner || r.dead) continue;
    if (name && routineNames_[i].View() != *name) continue;
    MarkDead(r);
    // A routine that stops itself is destroyed once it has suspended again.
    if (!r.running) FinishRoutine(i);
  }
}

bool Engine::HasRoutine(const Component& owner, std::string_view name) const {
  for (size_t i = 0; i < routines_.size(); ++i) {
    const RoutineRecord& r = routines_[i];
    if (r.owner == &owner && !r.dead && routineNames_[i].View() == name) return true;
  }
  return false;
}

[[gnu::always_inline]] inline bool Engine::WaitMet(const RoutineWait& w) const {
  const Time& t = GetTime();
  const int64_t frame = t.FrameCount();
  if (frame <= w.sinceFrame) return false;
  // The common wait first, ahead of the table of the others.
  if (w.kind == RoutineWait::Kind::GameSeconds) return t.GameTime() + kTimeSlack >= w.until;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Frames:
      return frame - w.sinceFrame >= w.frames;
    case RoutineWait::Kind::GameSeconds:
      return t.GameTime() + kTimeSlack >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return t.RealTime() + kTimeSlack >= w.until;
    case RoutineWait::Kind::Until:
      return w.condition && w.condition->test(w.condition);
    case RoutineWait::Kind::While:
      return !w.condition || !w.condition->test(w.condition);
    case RoutineWait::Kind::Child:
      return false;  // resumed by the awaited routine when it ends
  }
  return false;
}

void Engine::WakeDue(WakeWheel& wheel, double now, int64_t frame) {
  // A routine stopped while it slept still has its entry here; the resume step skips it.
  uint64_t* const due = due_.data();
  wheel.TakeDue(now, [due, frame](uint32_t index, int64_t sinceFrame) {
    // A wait begun in this very frame is met at the earliest in the next one.
    if (sinceFrame >= frame) return true;
    due[index >> 6] |= uint64_t{1} << (index & 63);
    return false;
  });
}

void Engine::ResumeRoutines() {
  const Time& t = GetTime();
  const int64_t frame = t.FrameCount();
  // Routines started while resuming wait for the next frame: only these are looked at.
  const size_t n = routines_.size();
  WakeDue(gameWakes_, t.GameTime() + kTimeSlack, frame);
  WakeDue(realWakes_, t.RealTime() + kTimeSlack, frame);
  WakeDue(frameWakes_, static_cast<double>(frame), frame);
  const size_t words = (n + 63) / 64;
  for (size_t word = 0; word < words; ++word) {
    const uint64_t polled = polled_[word];
    uint64_t bits = polled | due_[word];
    due_[word] = 0;
    if (word == words - 1 && (n & 63) != 0) bits &= (uint64_t{1} << (n & 63)) - 1;
    while (bits) {
      const unsigned bit = static_cast<unsigned>(std::countr_zero(bits));
      const size_t i = word * 64 + bit;
      bits &= bits - 1;
      // The frame of the next routine due is asked for while this one runs: the frames lie
      // wherever they were allocated.
      if (bits) __builtin_prefetch(routines_[word * 64 + static_cast<size_t>(std::countr_zero(bits))].leaf.address());
      RoutineRecord& r = routines_[i];
      if (r.dead) continue;
      Routine::Handle leaf = r.leaf;
      // A routine the wake wheels handed over has met its wait: they asked the very question
      // WaitMet would (its moment reached, in a frame after the wait began). A polled one is
      // asked here, and waits on while its answer is no.
      if (((polled >> bit) & 1) != 0 && !WaitMet(leaf.promise().wait)) continue;
      r.running = true;
      leaf.resume();
      // The resumed step may have started routines and so moved the records.
      routines_[i].running = false;
      AfterStep(i);
    }
  }
  CompactRoutines();
}

void Engine::CompactRoutines() {
  // Dead records are dropped once they are a good share of the list; the survivors keep their
  // order and are filed again under their new places.
  if (deadRoutines_ < 16 || deadRoutines_ * 4 < routines_.size()) return;
  size_t kept = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    if (routines_[i].dead && !routines_[i].root) continue;
    routines_[kept] = routines_[i];
    routineNames_[kept] = routineNames_[i];
    ++kept;
  }
  routines_.resize(kept);
  routineNames_.resize(kept);
  deadRoutines_ = 0;
  for (const RoutineRecord& r : routines_) deadRoutines_ += r.dead;
  gameWakes_.Clear();
  realWakes_.Clear();
  frameWakes_.Clear();
  std::fill(polled_.begin(), polled_.end(), 0);
  std::fill(due_.begin(), due_.end(), 0);
  for (RoutineRecord& r : routines_) r.polled = false;
  for (size_t i = 0; i < routines_.size(); ++i)
    if (!routines_[i].dead) FileRoutine(i);
}
