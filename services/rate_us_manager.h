#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/review.h"
#include "platform/routine.h"
#include "platform/run_state.h"

// The gameplay scene's one-time rating prompt: five stars that stop the game
// until one is tapped; 4 or 5 stars also start the store's review flow.
class RateUsManager : public platform::Component {
 public:
  static inline platform::Slot<RateUsManager> instance;  // the first that wakes takes it

  platform::Ref<platform::Object> rateUsPopup;
  // The filled-star pictures, one per rating step, each on the star button it
  // lights.
  std::vector<platform::Ref<platform::Object>> Stars;
  platform::Ref<platform::Object> HandIcon;                // the hint shown while the popup waits
  std::unique_ptr<platform::ReviewManager> reviewManager;  // made on waking
  std::optional<platform::ReviewInfo> playReviewInfo;      // between request and launch

  void awake() override;

  void ShowRateUs();
  void OnStarClicked(int stars);

 private:
  platform::Routine RateUsOff();
  platform::Routine LaunchInAppReview();
  void SetStarsInput(bool receives);
};
