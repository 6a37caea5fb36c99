#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The analytics SDK stand-in: records every event, in order, for the current
// run of the app (collection on or off). Collection starts on; its switch may
// be flipped from a worker thread.
class Analytics {
 public:
  struct Param {
    std::string name;
    std::string value;  // typed values are kept in their text form
  };
  struct Event {
    std::string name;
    std::vector<Param> params;
  };

  static void logEvent(const std::string& name);
  static void logEvent(const std::string& name, std::vector<Param> params);
  static void setCollectionEnabled(bool enabled);
  static bool collectionEnabled();

  static const std::vector<Event>& events();
  static int count(const std::string& name);
  // Observer (the runner's trace), told of each event after it is recorded.
  static void setListener(std::function<void(const Event&)> listener);
};

}  // namespace platform
