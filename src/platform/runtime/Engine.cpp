/*
 * Drives one room through its frames and keeps the lists this takes: components in creation order,
 * those waiting for Awake or Start, queued taps and live routines. Game code can create or stop
 * things while a list is being walked, so the component and resume walks go by index, removals
 * leave a null or a dead mark, and the gaps are closed once the walk is over. Each step of
 * RunFrame relies on what earlier ones set, such as started_. BuildRoom swaps the whole room,
 * ending the old one's routines first through UnloadRoom.
 */
#include "platform/runtime/Engine.h"

#include <algorithm>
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

// The error may sit in the root or in a routine it awaits, so the child chain is searched from the
// root down. `what` is left untouched when nothing failed.
bool ChainFailed(Routine::Handle h, std::string& what) {
  for (; h; h = h.promise().child) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
        what = "unknown error";
      }
      return true;
    }
  }
  return false;
}

// A routine that threw has lost the rest of its work: that is a fault in the game, not a note.
void ReportFailure(std::string_view name, const std::string& what) {
  Log::Printf(LogLevel::Error, "routine \"%.*s\" failed: %s", static_cast<int>(name.size()), name.data(), what.c_str());
}
}  // namespace

Engine::Engine(AppContext& context) : context_(context) {
  components_.reserve(4096);
  pendingStart_.reserve(1024);
  startWork_.reserve(1024);
  pendingAwake_.reserve(1024);
  routines_.reserve(1024);
  pointerQueue_.reserve(64);
  pointerWork_.reserve(64);
}

// Hooks still registered hear OnRoomUnloading from here when a room is loaded, so a hook must
// outlive the engine or be removed first.
Engine::~Engine() { UnloadRoom(); }

Time& Engine::GetTime() const { return context_.GetTime(); }
Random& Engine::GetRandom() const { return context_.GetRandom(); }

void Engine::AddHook(FrameHook* hook) {
  if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}
void Engine::RemoveHook(FrameHook* hook) { std::erase(hooks_, hook); }

// --- components ---

void Engine::RegisterComponent(Component& c) {
  c.slot_ = static_cast<int>(components_.size());
  components_.push_back(&c);
  pendingStart_.push_back(&c);
  // While the room is being built, Awake is left to RunPendingAwakes; otherwise Awake has run by
  // the time AddComponent returns, and OnEnable too if the component is active.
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
    // Nulled, not erased: an erase in the middle of an Update walk would shift the entries and
    // make the walk skip a component.
    components_[c.slot_] = nullptr;
    componentsDirty_ = true;
  }
  c.slot_ = -1;
  std::erase(pendingStart_, &c);
  std::erase(pendingAwake_, &c);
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
  for (auto& r : routines_) {
    if (!r.dead) FinishRoutine(r);
  }
  routines_.clear();
  room_.reset();
  components_.clear();
  pendingStart_.clear();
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
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->IsActiveAndEnabled()) c->FixedUpdate();
    }
    for (FrameHook* h : hooks_) h->OnPhysicsStep(Time::kFixedDeltaTime);
  }
}

void Engine::RunStarts() {
  // Start may create components; those that are active start in this same pass.
  while (!pendingStart_.empty()) {
    startWork_.swap(pendingStart_);
    bool startedAny = false;
    for (size_t i = 0; i < startWork_.size(); ++i) {
      Component* c = startWork_[i];
      if (c->started_ || c->slot_ < 0) continue;
      if (!c->awoken_ || !c->IsActiveAndEnabled()) {
        pendingStart_.push_back(c);  // waits until it is shown
        continue;
      }
      c->started_ = true;
      startedAny = true;
      c->Start();
    }
    startWork_.clear();
    // Hidden components go back into pendingStart_, so it may not empty; a pass that started
    // nothing ends the loop. With A hidden and B shown, the first pass starts B, the second finds
    // only A and stops.
    if (!startedAny) break;
  }
}

void Engine::RunUpdates() {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->IsActiveAndEnabled()) c->Update();
  }
}

// --- routines ---

bool Engine::StartRoutine(Component& owner, std::string_view name, Routine routine) {
  if (!routine.Valid()) return false;
  if (!owner.IsActiveAndEnabled()) {
    Log::Printf(LogLevel::Warning, "routine \"%.*s\" not started: its object \"%s\" is hidden",
                static_cast<int>(name.size()), name.data(), owner.GetGameObject().Name().c_str());
    return false;
  }
  Routine::Handle h = routine.Release();
  h.promise().engine = this;
  RoutineRecord rec;
  rec.owner = &owner;
  rec.root = h;
  rec.nameLength = static_cast<unsigned char>(std::min(name.size(), sizeof(rec.name)));
  std::memcpy(rec.name, name.data(), rec.nameLength);
  rec.running = true;
  // Recorded before the first step, so that step can already find or stop its own routine.
  routines_.push_back(rec);
  ++owner.routineCount_;
  // The first step may start other routines and reallocate routines_, so the record is found again
  // by index, not through a held reference.
  const size_t index = routines_.size() - 1;
  h.resume();  // the first step runs inside the start call
  RoutineRecord& r = routines_[index];
  r.running = false;
  std::string what;
  if (ChainFailed(r.root, what)) {
    ReportFailure(r.Name(), what);
    r.dead = true;
  }
  if (r.dead || r.root.done()) {
    FinishRoutine(r);
  }
  // Also true for a routine that ended or failed in its first step: it was started, but need not
  // be running still.
  return true;
}

// Frees the coroutine and lowers the owner's count, but leaves the record for ResumeRoutines to
// erase, since a loop over routines_ may be under way. Clearing root and owner keeps a second call
// from destroying or counting twice. The routine must be suspended: destroying a running coroutine
// is undefined behaviour.
void Engine::FinishRoutine(RoutineRecord& r) {
  if (r.root) {
    r.root.destroy();
    r.root = {};
  }
  if (r.owner) --r.owner->routineCount_;
  r.owner = nullptr;
  r.dead = true;
  routinesDirty_ = true;
}

void Engine::StopRoutines(Component& owner, const std::string_view* name) {
  for (auto& r : routines_) {
    if (r.owner != &owner) continue;
    if (name && r.Name() != *name) continue;
    r.dead = true;
    // A routine that stops itself is destroyed once it has suspended again.
    if (!r.running) FinishRoutine(r);
  }
}

bool Engine::HasRoutine(const Component& owner, std::string_view name) const {
  for (const auto& r : routines_)
    if (r.owner == &owner && !r.dead && r.Name() == name) return true;
  return false;
}

size_t Engine::RunningRoutineCount() const {
  size_t n = 0;
  for (const auto& r : routines_)
    if (!r.dead) ++n;
  return n;
}

bool Engine::WaitMet(const RoutineWait& w) const {
  const Time& t = GetTime();
  const int64_t frame = t.FrameCount();
  // No wait is met in the frame it counts from: with sinceFrame 10, NextFrame is met at frame 11
  // and a Frames wait of 3 at frame 13.
  if (frame <= w.sinceFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Frames:
      return frame - w.sinceFrame >= w.frames;
    case RoutineWait::Kind::GameSeconds:
      // With `until` at 2.0 and GameTime at 1.9999995, the slack gives 2.0000005 and the wait ends
      // now, not a frame later.
      return t.GameTime() + kTimeSlack >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return t.RealTime() + kTimeSlack >= w.until;
    case RoutineWait::Kind::Until:
      // Without a predicate, Until is never met, while the While case below is met from the next
      // frame on.
      return w.predicate && w.predicate(w.predicateObject);
    case RoutineWait::Kind::While:
      return !w.predicate || !w.predicate(w.predicateObject);
    case RoutineWait::Kind::Child:
      return false;  // resumed by the awaited routine when it ends
  }
  return false;
}

void Engine::ResumeRoutines() {
  const size_t n = routines_.size();  // routines started while resuming wait for the next frame
  std::string what;
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].dead) continue;
    // The innermost awaited routine holds the wait that counts; those above it are waiting on
    // their child.
    Routine::Handle leaf = routines_[i].root;
    while (leaf.promise().child) leaf = leaf.promise().child;
    if (!WaitMet(leaf.promise().wait)) continue;
    routines_[i].running = true;
    leaf.resume();
    RoutineRecord& r = routines_[i];
    r.running = false;
    if (ChainFailed(r.root, what)) {
      ReportFailure(r.Name(), what);
      r.dead = true;
    }
    // StopRoutines may have set dead during the step, when the running routine could not be
    // destroyed yet.
    if (r.dead || r.root.done()) FinishRoutine(r);
  }
  // Erased after the loop, whose indexes depend on no record moving.
  if (routinesDirty_) {
    routinesDirty_ = false;
    std::erase_if(routines_, [](const RoutineRecord& r) { return r.dead && !r.root; });
  }
}
