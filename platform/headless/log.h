#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/signal.h"

namespace platform::headless {

// The headless log keeps its lines for tests; sinks (the runner's trace) see
// each line as it is written.
class LogControl {
 public:
  static const std::vector<Log::Line>& lines();
  static bool contains(Log::Level level, std::string_view fragment);
  static void clear();
  // Sinks are told under the log's lock, so one never sees two lines at once.
  static Connection connectSink(std::function<void(const Log::Line&)> sink);
  static void disconnectSink(Connection sink);

  // Lines written on the calling thread from now on go to `into` instead
  // (null ends it): a worker's lines, written later on the main thread, take
  // a place in the log that never depends on scheduling.
  static void holdOnThisThread(std::vector<Log::Line>* into);
};

}  // namespace platform::headless
