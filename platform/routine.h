#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

namespace platform {

struct RoutineRecord;

// A waiting routine (coroutine) run on a component: `co_await waitSeconds(1)`.
// Start it with Component::startRoutine; it runs at once up to its first wait.
class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// Identifies a started routine for stopRoutine; 0 is "none".
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Signal };

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Game time: slows with the time scale and stops at 0.
inline WaitAwaiter waitSeconds(double s) {
  return {WaitKind::GameSeconds, s};
}
inline WaitAwaiter waitRealSeconds(double s) {
  return {WaitKind::RealSeconds, s};
}
inline WaitAwaiter nextFrame() {
  return {WaitKind::NextFrame, 0};
}

// Suspends the routine until `signal` reads true (checked once a frame, from
// the frame after the wait began). Awaitable results build on it.
void awaitSignal(Routine::Handle h, std::shared_ptr<const std::atomic<bool>> signal) noexcept;

}  // namespace platform
