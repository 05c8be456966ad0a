#pragma once

#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/runtime/Time.h"

class Component;
class RoutinePool;
struct RoutineCondition;

// What a suspended routine is waiting for. Every wait is checked only on frames after the one
// in which it began, so a routine never runs twice in one frame by waiting.
struct RoutineWait {
  enum class Kind : uint8_t { None, NextFrame, Frames, GameSeconds, RealSeconds, Until, While, Child };
  Kind kind = Kind::None;
  int64_t sinceFrame = 0;   // frame in which the wait began
  // What it waits for, by its kind. Only one at a time, so they share their room: the wait lives
  // in every routine's frame, which a small wait keeps to fewer lines of memory.
  union {
    int64_t frames = 0;                 // Frames: how many frames to wait
    double until;                       // GameSeconds / RealSeconds: the time to reach
    RoutineCondition* condition;  // Until / While; null: none
  };
};

// The test of an Until / While wait, type-erased without allocating: the awaiter itself, which
// lives in the routine's frame while it waits.
struct RoutineCondition {
  bool (*test)(RoutineCondition*);
};

// A timed routine: a coroutine owned by a component and resumed by the engine once per frame
// while its wait is unmet. Create one by calling a member function returning Routine, then hand
// it to Component::StartRoutine (or co_await it from another routine).
class [[nodiscard]] Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait;
    const Time* time = nullptr;  // the engine's clock, which every wait reads
    Handle parent;  // the routine awaiting this one
    Handle child;   // the routine this one awaits
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Resumer {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
          Handle parent = h.promise().parent;
          if (!parent) return std::noop_coroutine();
          if (h.promise().error) {
            // A failed step ends the whole routine; the engine reports it and drops it.
            parent.promise().error = h.promise().error;
            return std::noop_coroutine();
          }
          parent.promise().child = {};
          parent.promise().wait.kind = RoutineWait::Kind::None;
          return parent;
        }
        void await_resume() noexcept {}
      };
      return Resumer{};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Frames of routines that are member functions of a component come from the engine's pool,
    // so starting and finishing routines stops touching the general allocator once it has grown.
    template <class Self, class... Args>
      requires std::derived_from<std::remove_cvref_t<Self>, Component>
    static void* operator new(std::size_t size, Self& self, Args&...) {
      return Allocate(size, PoolOf(self));
    }
    static void* operator new(std::size_t size) { return Allocate(size, nullptr); }
    static void operator delete(void* p, std::size_t size) noexcept;

  private:
    static RoutinePool* PoolOf(const Component& c);
    static void* Allocate(std::size_t size, RoutinePool* pool);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  Handle Release() { return std::exchange(h_, {}); }
  Handle Get() const { return h_; }

  // Awaiting a routine from another routine runs its first step at once; the awaiting routine
  // continues in the same frame the awaited one ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
    h_.promise().time = awaiting.promise().time;
    h_.promise().parent = awaiting;
    awaiting.promise().child = h_;
    awaiting.promise().wait.kind = RoutineWait::Kind::Child;
    return h_;
  }
  void await_resume() const noexcept {}

private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// --- awaitables ---

namespace routine_detail {
// Records the wait in the suspending routine's promise, with the frame and time it began. Inline:
// every wait of every routine passes here, and the kind is known where it is called.
inline void BeginWait(Routine::Handle h, RoutineWait::Kind kind, int64_t frames, double seconds) {
  RoutineWait& w = h.promise().wait;
  w.kind = kind;
  w.frames = frames;
  const Time* t = h.promise().time;
  if (!t) return;
  w.sinceFrame = t->FrameCount();
  if (kind == RoutineWait::Kind::GameSeconds) w.until = t->GameTime() + seconds;
  if (kind == RoutineWait::Kind::RealSeconds) w.until = t->RealTime() + seconds;
}
}  // namespace routine_detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    routine_detail::BeginWait(h, RoutineWait::Kind::NextFrame, 1, 0.0);
  }
  void await_resume() const noexcept {}
};

struct Frames {
  explicit Frames(int64_t n) : count(n) {}
  int64_t count;
  bool await_ready() const noexcept { return count <= 0; }
  void await_suspend(Routine::Handle h) const noexcept {
    routine_detail::BeginWait(h, RoutineWait::Kind::Frames, count, 0.0);
  }
  void await_resume() const noexcept {}
};

// Waits `s` seconds of game time: resumes on the first frame whose game time is at least s past
// the game time at which the wait began. Stands still while the time scale is 0.
struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    routine_detail::BeginWait(h, RoutineWait::Kind::GameSeconds, 0, seconds);
  }
  void await_resume() const noexcept {}
};

// Waits `s` seconds of real time, whatever the time scale.
struct RealSeconds {
  explicit RealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    routine_detail::BeginWait(h, RoutineWait::Kind::RealSeconds, 0, seconds);
  }
  void await_resume() const noexcept {}
};

namespace routine_detail {
template <class Pred, bool kResumeWhen>
struct ConditionWait : RoutineCondition {
  explicit ConditionWait(Pred p) : RoutineCondition{&Test}, pred(std::move(p)) {}
  Pred pred;
  static bool Test(RoutineCondition* c) { return static_cast<bool>(static_cast<ConditionWait*>(c)->pred()); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    BeginWait(h, kResumeWhen ? RoutineWait::Kind::Until : RoutineWait::Kind::While, 0, 0.0);
    h.promise().wait.condition = this;
  }
  void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Resumes on the first later frame on which pred() is true.
template <class Pred>
auto Until(Pred pred) {
  return routine_detail::ConditionWait<Pred, true>(std::move(pred));
}
// Resumes on the first later frame on which pred() is false.
template <class Pred>
auto While(Pred pred) {
  return routine_detail::ConditionWait<Pred, false>(std::move(pred));
}
