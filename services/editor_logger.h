#pragma once

#include <string>

// The ad manager's diagnostic logger. It writes nothing in this game; its
// switch is kept for a build that wants the lines.
class EditorLogger {
 public:
  static inline bool isLoggingEnabled = true;
  static void ToggleLogging(bool enabled) { isLoggingEnabled = enabled; }
  static bool IsLoggingEnabled() { return isLoggingEnabled; }
  static void Log(const std::string& /*text*/, const std::string& /*colour*/ = {}) {}
  static void LogWarning(const std::string& /*text*/, const std::string& /*colour*/ = {}) {}
  static void LogError(const std::string& /*text*/, const std::string& /*colour*/ = {}) {}
};
