#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class AnalyticsBackend;

// The analytics SDK: events, and the collection switch. Collection starts
// on; its switch may be flipped from a worker thread.
class Analytics {
 public:
  struct Param {
    std::string name;
    std::string value;  // typed values are kept in their text form
    static Param text(std::string name, std::string value) {
      return {std::move(name), std::move(value)};
    }
    // The shortest text that reads back as exactly `value`.
    static Param number(std::string name, double value);
  };
  struct Event {
    std::string name;
    std::vector<Param> params;
  };

  static void logEvent(const std::string& name);
  static void logEvent(const std::string& name, std::vector<Param> params);
  static void setCollectionEnabled(bool enabled);
  static bool collectionEnabled();

  // The SDK behind the calls, for the whole process; null (the default) is
  // the headless stand-in.
  static void setBackend(std::shared_ptr<AnalyticsBackend> backend);
};

// What a binding implements to put its analytics SDK behind Analytics.
class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  virtual void logEvent(const std::string& name, const std::vector<Analytics::Param>& params) = 0;
  virtual void setCollectionEnabled(bool enabled) = 0;
  virtual bool collectionEnabled() const = 0;
};

}  // namespace platform
