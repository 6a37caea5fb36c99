/*
 * Turns a slot's state into its look: Refresh switches on the objects that fit the state and off
 * the others, and stops the animator once the day is not open to claim. The panel sets the state
 * before it calls.
 */
#include "frontend/daily_reward_ui.h"

#include "platform/render.h"

using namespace platform;

namespace DailyReward {

namespace {

// The last day's slot has no animation.
constexpr const char* kStillSlot = "DAY (7)";

}  // namespace

void DailyRewardUI::Refresh() {
  Animator* animator = getComponent<Animator>();
  switch (state) {
    case DailyRewardState::UNCLAIMED_AVAILABLE:
      setActive(notavailable, false);
      setActive(Claimed, false);
      setActive(Available, true);
      // onetime is set here and not cleared below, so repeated refreshes leave the animator alone.
      if (object().name() != kStillSlot && !onetime) {
        onetime = true;
        if (animator) animator->setEnabled(true);
      }
      break;
    case DailyRewardState::UNCLAIMED_UNAVAILABLE:
      setActive(Claimed, false);
      setActive(Available, false);
      setActive(notavailable, true);
      if (animator) animator->setEnabled(false);
      break;
    case DailyRewardState::CLAIMED:
      setActive(Claimed, true);
      setActive(Available, false);
      setActive(notavailable, true);
      if (animator) animator->setEnabled(false);
      break;
  }
}

}  // namespace DailyReward
