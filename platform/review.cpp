/*
 * Hands review requests and launches to the installed backend, or without one plays them out in a
 * service of the current App. There each call records its Async and, when an answer delay is set,
 * also queues it with a due time; afterRoutines later settles the due ones and fires the matching
 * signal. With no delay set, nothing here settles them.
 */
#include "platform/review.h"

#include <utility>

#include "platform/app.h"
#include "platform/headless/review.h"

namespace platform {

namespace {

struct ReviewState : AppService {
  std::vector<Async<ReviewInfo>> requests;
  std::vector<Async<ReviewDone>> launches;
  std::optional<double> answerAfter;
  int requestError = 0;
  int nextTicket = 1;
  struct Due {
    double at;
    Async<ReviewInfo> request;  // set for a request
    Async<ReviewDone> launch;
    bool isRequest;
  };
  std::vector<Due> due;
  Signal<int> requestAnswered;
  Signal<> launchDone;

  double now() const { return App::current().time.unscaledTime; }

  void afterRoutines(float, float) override {
    const double t = now();
    // Due entries leave the queue before any is answered, because a listener may launch the flow
    // and so push onto `due` during the walk. Such a launch waits for the next pass, even with a
    // delay of 0.
    std::vector<Due> ready;
    std::erase_if(due, [&](Due& d) {
      if (d.at > t + 1e-9) return false;
      ready.push_back(std::move(d));
      return true;
    });
    for (Due& d : ready) {
      if (d.isRequest) {
        // A ticket number is used up only on success; a failed request leaves nextTicket as it
        // was.
        const bool answered = requestError == 0 ? d.request.resolve({nextTicket++})
                                                : d.request.fail({requestError, "review error"});
        if (answered) requestAnswered(requestError);
      } else if (d.launch.resolve({})) {
        launchDone();
      }
    }
  }
};

ReviewState& state() {
  return App::current().service<ReviewState>();
}

constexpr auto backend = installedBackend<ReviewBackend>;

}  // namespace

void ReviewManager::setBackend(std::shared_ptr<ReviewBackend> b) {
  backend() = std::move(b);
}

Async<ReviewInfo> ReviewManager::RequestReviewFlow() {
  if (const auto& b = backend()) return b->requestReviewFlow();
  ReviewState& s = state();
  Async<ReviewInfo> a;
  s.requests.push_back(a);
  if (s.answerAfter) s.due.push_back({s.now() + *s.answerAfter, a, {}, true});
  return a;
}

Async<ReviewDone> ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  if (const auto& b = backend()) return b->launchReviewFlow(info);
  ReviewState& s = state();
  Async<ReviewDone> a;
  s.launches.push_back(a);
  if (s.answerAfter) s.due.push_back({s.now() + *s.answerAfter, {}, a, false});
  return a;
}

const std::vector<Async<ReviewInfo>>& headless::ReviewControl::requests() {
  return state().requests;
}

const std::vector<Async<ReviewDone>>& headless::ReviewControl::launches() {
  return state().launches;
}

// The delay applies to later calls only, as their due time is fixed when they are made: 0.5 s set
// before a call at 2.0 s answers from 2.5 s. The error is read on answering, so it also reaches
// requests already queued.
void headless::ReviewControl::answerAfter(std::optional<double> seconds, int requestError) {
  state().answerAfter = seconds;
  state().requestError = requestError;
}

Signal<int>& headless::ReviewControl::onRequestAnswered() {
  return state().requestAnswered;
}

Signal<>& headless::ReviewControl::onLaunchDone() {
  return state().launchDone;
}

}  // namespace platform
