#include "platform/dispatcher.h"

#include "platform/app.h"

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
      joining_.swap(workers_);
    }
    for (auto& t : joining_) t.join();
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
  std::lock_guard lock(mutex_);
  workers_.emplace_back(std::move(work));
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
    running_.swap(queue_);
  }
  for (auto& action : running_)
    if (action) action();
  running_.clear();
}

}  // namespace platform
