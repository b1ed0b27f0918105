#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
// libc++ 13 (the browser build's) has coroutines only under std::experimental.
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class Behaviour;
class RoutineScheduler;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Routine };

// A timed sequence: a C++20 coroutine owned by one behaviour. Write it as a member function that
// returns Routine and uses `co_await` on the waits below; start it with Behaviour::startRoutine.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::uint64_t notBeforeFrame = 0;  // a wait never resumes in the frame it began
    std::uint64_t awaited = 0;         // the routine this one waits for
    bool finished = false;
    bool cancelled = false;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;

    // Frames come from a per-thread cache of ended ones of the same size: a routine started again and
    // again (a character pausing at every corner) allocates nothing once the first has ended.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over to the scheduler.
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

// A started routine, by id; awaitable from another routine (resumes when it ends or is cancelled).
struct RoutineRef {
  RoutineScheduler* scheduler = nullptr;
  std::uint64_t id = 0;

  bool running() const;
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle waiter) const noexcept;
  void await_resume() const noexcept {}
};

// Waits, for `co_await` inside a routine.
struct WaitGameSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
