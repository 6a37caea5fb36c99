/*
 * Moves work from other threads to the main one. Actions gather in a queue under the mutex, and a
 * drain joins the workers first, so what they queued is in place before the queue is swapped out
 * and run. Workers hold their log lines in a buffer of their own, written at the join in the order
 * the workers were registered.
 */
#include "platform/dispatcher.h"

#include "platform/app.h"
#include "platform/headless/log.h"

namespace platform {

Dispatcher::~Dispatcher() {
  joinWorkers();
}

// Workers started by a worker are joined in the same pass.
void Dispatcher::joinWorkers() {
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (workers_.empty()) return;
      // Joins happen without the lock, since a worker still running may need the mutex to queue an
      // action or to start another worker.
      joining_.swap(workers_);
    }
    for (auto& w : joining_) {
      w.thread.join();
      for (auto& line : *w.lines) Log::write(line.level, std::move(line.text));
    }
    joining_.clear();
  }
}

Dispatcher& Dispatcher::main() {
  return *App::current().dispatcherShared();
}

std::weak_ptr<Dispatcher> Dispatcher::mainWeak() {
  return App::current().dispatcherShared();
}

void Dispatcher::enqueue(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void Dispatcher::runOnWorker(std::function<void()> work) {
  auto lines = std::make_shared<std::vector<Log::Line>>();
  std::thread thread([work = std::move(work), lines] {
    headless::LogControl::holdOnThisThread(lines.get());
    work();
    headless::LogControl::holdOnThisThread(nullptr);
  });
  std::lock_guard lock(mutex_);
  workers_.push_back({std::move(thread), std::move(lines)});
}

std::size_t Dispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void Dispatcher::drain() {
  joinWorkers();
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    // Swapped out so that actions run unlocked: one that calls enqueue adds to queue_, not to the
    // list being walked.
    running_.swap(queue_);
  }
  for (auto& action : running_)
    if (action) action();
  running_.clear();
}

}  // namespace platform
