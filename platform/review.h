#pragma once

#include "platform/async.h"

namespace platform {

// The ticket a review request returns, handed back to launch the flow.
struct ReviewInfo {
  int id = 0;
};
struct ReviewDone {};

// The store's in-app review: a request, then a launch with the ticket, each
// an Async that fails with the store's error code. Per run of the app.
class ReviewManager {
 public:
  Async<ReviewInfo> RequestReviewFlow();
  Async<ReviewDone> LaunchReviewFlow(const ReviewInfo& info);
};

}  // namespace platform
