#pragma once

#include "frontend/daily_rewards.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace DailyReward {

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

// One day's slot of the panel: three looks, and an animator on its object
// that plays on the day that can be claimed.
class DailyRewardUI : public platform::Component {
 public:
  platform::Ref<platform::Object> Claimed;
  platform::Ref<platform::Object> Available;
  platform::Ref<platform::Object> notavailable;
  bool onetime = false;  // the animator has been switched on once
  int day = 0;
  Reward reward;
  DailyRewardState state = DailyRewardState::UNCLAIMED_AVAILABLE;

  void Refresh();
};

}  // namespace DailyReward
