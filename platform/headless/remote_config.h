#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/remote_config.h"

namespace platform::headless {

// The test controls of the headless remote-configuration client: nothing
// answers until one of these does, or the runner's rule.
class RemoteConfigControl {
 public:
  // Each answers the oldest pending operation of its kind;
  // false when none is pending.
  static bool answerDependencyCheck(DependencyStatus status);
  static bool answerSetDefaults();
  struct FetchAnswer {
    TaskOutcome outcome = TaskOutcome::Completed;
    FetchStatus status = FetchStatus::Success;
    FetchFailureReason failureReason = FetchFailureReason::None;
    double throttleSeconds = 0;
  };
  // `pending` counts from the oldest fetch still running.
  static bool answerFetch(FetchAnswer answer, int pending = 0);
  static bool answerActivate();
  static int pendingFetches();
  // The server's configuration, which a successful fetch takes.
  static void setServerValues(std::map<std::string, std::string> values);
  // The next set defaults raises with this message.
  static void failNextSetDefaults(std::string message);
  // The runner's rule: every operation is answered in the frame after it was
  // asked. With server values a fetch succeeds with them; without, it is
  // faulted with a failure status.
  static void answerAutomatically(std::optional<std::map<std::string, std::string>> serverValues);
  // Fetch times start from this instant plus the run's unscaled time.
  static constexpr double kClockOrigin = 1767225600;  // 2026-01-01T00:00:00Z
};

}  // namespace platform::headless
