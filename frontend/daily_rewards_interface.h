#pragma once

#include "platform/object.h"
#include "platform/ref.h"

namespace DailyReward {

// The daily-reward panel as the main menu opens it; its logic is not built yet.
class DailyRewardsInterface : public platform::Component {
 public:
  platform::Ref<platform::Object> canvas;
};

}  // namespace DailyReward
