#pragma once

#include <memory>

#include "platform/async.h"

namespace platform {

// The ticket a review request returns, handed back to launch the flow.
struct ReviewInfo {
  int id = 0;
};
struct ReviewDone {};

class ReviewBackend;

// The store's in-app review: a request, then a launch with the ticket, each
// an Async that fails with the store's error code. Per run of the app.
class ReviewManager {
 public:
  Async<ReviewInfo> RequestReviewFlow();
  Async<ReviewDone> LaunchReviewFlow(const ReviewInfo& info);

  // The store's flow behind the calls, for the whole process; null (the
  // default) is the headless stand-in.
  static void setBackend(std::shared_ptr<ReviewBackend> backend);
};

// What a binding implements to put the store's review flow behind
// ReviewManager; it resolves the operations on any thread.
class ReviewBackend {
 public:
  virtual ~ReviewBackend() = default;
  virtual Async<ReviewInfo> requestReviewFlow() = 0;
  virtual Async<ReviewDone> launchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace platform
