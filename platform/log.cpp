/*
 * Routes each line either to the calling thread's hold buffer or, under one mutex, to the kept
 * list and then to the sinks. A held line reaches neither until it is written again from a thread
 * with no hold, as the dispatcher does after joining a worker.
 */
#include "platform/log.h"

#include <mutex>

#include "platform/headless/log.h"

namespace platform {

namespace {
struct LogState {
  std::mutex mutex;  // SDK stand-ins may log from their worker threads
  std::vector<Log::Line> lines;
  Signal<const Log::Line&> sinks;
};
LogState& state() {
  // Made on first use, so logging works even while other files' statics are being initialised.
  static LogState s;
  return s;
}
// One pointer per thread: a hold on a worker leaves the other threads writing straight to the log.
thread_local std::vector<Log::Line>* t_held = nullptr;
}  // namespace

void Log::write(Level level, std::string text) {
  if (t_held) {
    t_held->push_back({level, std::move(text)});
    return;
  }
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({level, std::move(text)});
  // A sink must not write an unheld line or connect another sink: the mutex is held here and is
  // not recursive.
  s.sinks(s.lines.back());
}

const std::vector<Log::Line>& headless::LogControl::lines() {
  return state().lines;
}

bool headless::LogControl::contains(Log::Level level, std::string_view fragment) {
  std::lock_guard lock(state().mutex);
  for (const auto& l : state().lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void headless::LogControl::clear() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

Connection headless::LogControl::connectSink(std::function<void(const Log::Line&)> sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.sinks.connect(std::move(sink));
}

void headless::LogControl::disconnectSink(Connection sink) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.disconnect(sink);
}

const char* Log::levelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}

void headless::LogControl::holdOnThisThread(std::vector<Log::Line>* into) {
  t_held = into;
}

}  // namespace platform
