#pragma once

#include <functional>
#include <string>

#include "platform/fwd.h"

// The content every 2x reward popup shares: the counted-up figure, the timer
// ring, the 2x button with No thanks riding on it, the continue control and
// the reward-taken note.
namespace scenes {

struct RewardPanel {
  platform::Text* figure = nullptr;
  platform::Image* ring = nullptr;
  platform::Object* twoX = nullptr;
  platform::Object* noThanks = nullptr;
  platform::Object* carryOn = nullptr;  // the continue control
  platform::Object* taken = nullptr;
};

// Names its parts `prefix` + "RewardText", "RewardTwoXTimerFill",
// "TwoXButton", "NothanksButton", "ContinueButton", "RewardTakenText". The
// handlers may be empty (a spot wires its own).
RewardPanel rewardPanel(platform::Object& panel, const std::string& prefix,
                        std::function<void()> onTwoX, std::function<void()> onNoThanks,
                        std::function<void()> onContinue);

}  // namespace scenes
