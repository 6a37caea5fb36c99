/*
 * Offers three shorthand calls that fix the level and pass the text to write, the one place where
 * a line is routed.
 */
#pragma once

#include <string>

namespace platform {

// The engine's log.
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
  static const char* levelName(Level level);
};

}  // namespace platform
