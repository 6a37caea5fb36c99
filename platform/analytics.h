#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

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
};

}  // namespace platform
