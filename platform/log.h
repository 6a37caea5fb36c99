#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/signal.h"

namespace platform {

// The engine's log. Lines are kept for tests; sinks (the runner's trace) see
// each line as it is written.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  struct Line {
    Level level;
    std::string text;
  };

  static void info(std::string text) { write(Level::Info, std::move(text)); }
  static void warning(std::string text) { write(Level::Warning, std::move(text)); }
  static void error(std::string text) { write(Level::Error, std::move(text)); }
  static void write(Level level, std::string text);

  static const std::vector<Line>& lines();
  static bool contains(Level level, std::string_view fragment);
  static void clear();
  // Sinks are told under the log's lock, so one never sees two lines at once.
  static Connection connectSink(std::function<void(const Line&)> sink);
  static void disconnectSink(Connection sink);
  static const char* levelName(Level level);

  // Lines written on the calling thread from now on go to `into` instead
  // (null ends it): a worker's lines, written later on the main thread, take
  // a place in the log that never depends on scheduling.
  static void holdOnThisThread(std::vector<Line>* into);
};

}  // namespace platform
