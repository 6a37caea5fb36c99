#pragma once

#include <optional>
#include <vector>

#include "platform/review.h"
#include "platform/signal.h"

namespace platform::headless {

// The test controls of the headless review flow: nothing answers until a test
// resolves the pending operation, or the answer rule (the runner's) does.
class ReviewControl {
 public:
  // The operations asked for so far, in order.
  static const std::vector<Async<ReviewInfo>>& requests();
  static const std::vector<Async<ReviewDone>>& launches();
  // The answer rule: each operation ends `seconds` of real time after it was
  // asked; a request with `requestError` 0 succeeds, else fails with it.
  // Nothing (the default) leaves every answer to the test.
  static void answerAfter(std::optional<double> seconds, int requestError = 0);
  // Told as the rule answers: a request's code (0 = success), a launch's end.
  static Signal<int>& onRequestAnswered();
  static Signal<>& onLaunchDone();
};

}  // namespace platform::headless
