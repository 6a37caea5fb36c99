#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace platform {

// The main-thread dispatcher: actions queued from any thread run on the main
// thread at the start of the next frame, in the order they were queued. An
// action queued while the queue drains waits for the frame after.
class Dispatcher {
 public:
  Dispatcher() = default;
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // The current app's dispatcher (main thread; a worker keeps the one it was given).
  static Dispatcher& main();
  static std::weak_ptr<Dispatcher> mainWeak();

  void enqueue(std::function<void()> action);  // any thread
  // Runs `work` on a worker thread. Workers are joined before the next drain,
  // so what they queue runs in that drain and the order never depends on
  // scheduling; the lines a worker logs are written at its join.
  void runOnWorker(std::function<void()> work);  // any thread
  std::size_t pending() const;

  // Frame loop: joins the workers, then runs what was queued before the call.
  void drain();
  void joinWorkers();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;  // kept for its capacity
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::vector<Log::Line>> lines;
  };
  std::vector<Worker> workers_;
  std::vector<Worker> joining_;
};

}  // namespace platform
