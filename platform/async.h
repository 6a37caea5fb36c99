#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dispatcher.h"
#include "platform/routine.h"

namespace platform {

struct AsyncError {
  int code = 0;
  std::string message;
};

// The one-shot result of an SDK operation: pending, then done with a value or
// failed with an error. Copies share the result. It resolves once, from any
// thread (a test resolves it by hand, the runner by its rule); a second
// resolution is ignored. Continuations never run inside resolve: `then` runs
// on the main thread at the dispatcher's next drain, `thenOnWorker` on a
// worker thread joined before that drain. `co_await` in a routine resumes it in
// the routine pass of the first frame after the result is in.
template <class T>
class Async {
 public:
  enum class Status { Pending, Done, Failed };
  using Continuation = std::function<void(const Async&)>;

  Async() : s_(std::make_shared<State>()) {}
  static Async resolved(T value) {
    Async a;
    a.resolve(std::move(value));
    return a;
  }

  Status status() const {
    if (!s_->settled.load(std::memory_order_acquire)) return Status::Pending;
    return s_->value ? Status::Done : Status::Failed;
  }
  bool pending() const { return status() == Status::Pending; }
  bool done() const { return status() == Status::Done; }
  bool failed() const { return status() == Status::Failed; }
  // Read only once the result is in.
  const T& value() const { return *s_->value; }
  const AsyncError& error() const { return s_->error; }

  bool resolve(T value) {
    return settle([&](State& s) { s.value.emplace(std::move(value)); });
  }
  bool fail(AsyncError error) {
    return settle([&](State& s) { s.error = std::move(error); });
  }

  void then(Continuation fn) const { attach(std::move(fn), false); }
  void thenOnWorker(Continuation fn) const { attach(std::move(fn), true); }

  struct Awaiter {
    Async result;
    bool await_ready() const noexcept { return !result.pending(); }
    void await_suspend(Routine::Handle h) const noexcept {
      awaitSignal(h, std::shared_ptr<const std::atomic<bool>>(result.s_, &result.s_->settled));
    }
    Async await_resume() const noexcept { return result; }
  };
  Awaiter operator co_await() const { return {*this}; }

 private:
  struct Waiting {
    Continuation fn;
    bool worker;
    std::weak_ptr<Dispatcher> dispatcher;
  };
  struct State {
    std::mutex mutex;
    std::atomic<bool> settled{false};
    std::optional<T> value;
    AsyncError error;
    std::vector<Waiting> waiting;
  };

  template <class Write>
  bool settle(Write write) {
    std::vector<Waiting> waiting;
    {
      std::lock_guard lock(s_->mutex);
      if (s_->settled.load(std::memory_order_relaxed)) return false;
      write(*s_);
      s_->settled.store(true, std::memory_order_release);
      waiting.swap(s_->waiting);
    }
    for (auto& w : waiting) schedule(std::move(w));
    return true;
  }

  void attach(Continuation fn, bool worker) const {
    Waiting w{std::move(fn), worker, Dispatcher::mainWeak()};
    {
      std::lock_guard lock(s_->mutex);
      if (!s_->settled.load(std::memory_order_relaxed)) {
        s_->waiting.push_back(std::move(w));
        return;
      }
    }
    schedule(std::move(w));
  }

  // A result that outlives its app drops its continuations.
  void schedule(Waiting w) const {
    auto dispatcher = w.dispatcher.lock();
    if (!dispatcher) return;
    auto run = [fn = std::move(w.fn), self = *this] { fn(self); };
    if (w.worker)
      dispatcher->runOnWorker(std::move(run));
    else
      dispatcher->enqueue(std::move(run));
  }

  std::shared_ptr<State> s_;
};

}  // namespace platform
