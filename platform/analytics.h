#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/signal.h"

namespace platform {

// The analytics SDK stand-in: records every event, in order, for the current
// run of the app (collection on or off). Collection starts on; its switch may
// be flipped from a worker thread.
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

  static const std::vector<Event>& events();
  static int count(const std::string& name);
  // Told of each event after it is recorded; for the current run.
  static Signal<const Event&>& onEvent();
};

}  // namespace platform
