#include "services/rate_us_manager.h"

#include <string>

#include "gameplay/level_manager.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace {

constexpr const char* kRatedKey = "ShowRateUs";
constexpr double kCloseDelay = 0.5;  // real time: the game stands at time scale 0
constexpr int kReviewAbove = 3;

void setPopupOn(bool on) {
  if (LevelManager* lm = LevelManager::instance.get())
    lm->PopupOn = on;
  else
    Log::warning("RateUsManager: no level manager to hold the game for the popup");
}

}  // namespace

void RateUsManager::awake() {
  if (!instance) instance = this;
  reviewManager = std::make_unique<ReviewManager>();
}

void RateUsManager::ShowRateUs() {
  if (Prefs::getInt(kRatedKey) != 0) return;
  setActive(rateUsPopup, true);
  setPopupOn(true);
  Time::setTimeScale(0);
}

void RateUsManager::OnStarClicked(int stars) {
  if (stars < 1 || stars > static_cast<int>(Stars.size())) {
    Log::error("RateUsManager: " + std::to_string(stars) + " stars is no rating of the popup's " +
               std::to_string(Stars.size()));
    return;
  }
  Prefs::setInt(kRatedKey, 1);
  setActive(HandIcon, false);
  for (int i = 0; i < stars; ++i) setActive(Stars[i], true);
  SetStarsInput(false);
  if (stars > kReviewAbove) startRoutine(LaunchInAppReview());
  startRoutine(RateUsOff());
}

// A star is tapped through its button's picture and its own filled one;
// neither takes a second tap until the popup has closed.
void RateUsManager::SetStarsInput(bool receives) {
  for (const auto& star : Stars) {
    Object* o = star.get();
    if (!o) continue;
    for (Object* holder : {o, o->parent()})
      if (Image* picture = holder ? holder->getComponent<Image>() : nullptr)
        picture->receivesPointer = receives;
  }
}

Routine RateUsManager::RateUsOff() {
  co_await waitRealSeconds(kCloseDelay);
  setActive(rateUsPopup, false);
  setPopupOn(false);
  SetStarsInput(true);
  for (const auto& star : Stars) setActive(star, false);
  setActive(HandIcon, true);
  Time::setTimeScale(1);
}

// Runs on its own: nothing waits for it, and the popup's close leaves it be.
Routine RateUsManager::LaunchInAppReview() {
  Async<ReviewInfo> request = reviewManager->RequestReviewFlow();
  co_await request;
  if (request.failed()) co_return;
  playReviewInfo = request.value();
  Async<ReviewDone> launch = reviewManager->LaunchReviewFlow(*playReviewInfo);
  co_await launch;
  playReviewInfo.reset();
}
