#pragma once

#include <optional>
#include <vector>

#include "platform/async.h"
#include "platform/signal.h"

namespace platform {

// The ticket a review request returns, handed back to launch the flow.
struct ReviewInfo {
  int id = 0;
};
struct ReviewDone {};

// The store's in-app review, as a stand-in: a request, then a launch with
// the ticket, each an Async that fails with the store's error code. Nothing
// answers until a test resolves the pending operation, or the answer rule
// (the runner's) does. Per run of the app.
class ReviewManager {
 public:
  Async<ReviewInfo> RequestReviewFlow();
  Async<ReviewDone> LaunchReviewFlow(const ReviewInfo& info);
};

class Review {
 public:
  // Test control: the operations asked for so far, in order.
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

}  // namespace platform
