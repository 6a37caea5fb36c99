#include "scenes/reward_panel.h"

#include <utility>

#include "platform/object.h"
#include "platform/ui.h"
#include "scenes/kit.h"

using namespace platform;

namespace scenes {

namespace {

// Shows `target` each time its own object is shown: the panel offers No
// thanks with every 2x button, though the game only ever hides it.
class ShownWith : public Component {
 public:
  Ref<Object> target;
  void onEnable() override { setActive(target, true); }
};

}  // namespace

RewardPanel rewardPanel(Object& panel, const std::string& prefix, std::function<void()> onTwoX,
                        std::function<void()> onNoThanks, std::function<void()> onContinue) {
  RewardPanel p;
  // The figure moves every frame of its count; the payout shows in the wallet.
  p.figure = &text(panel, prefix + "RewardText", "0", true, false);
  p.ring = &image(panel, prefix + "RewardTwoXTimerFill", "TimerRing");
  Button& twoX = button(panel, prefix + "TwoXButton", std::move(onTwoX), false);
  p.twoX = &twoX.object();
  p.noThanks = &button(twoX.object(), prefix + "NothanksButton", std::move(onNoThanks)).object();
  twoX.object().addComponent<ShownWith>().target = p.noThanks;
  p.carryOn = &button(panel, prefix + "ContinueButton", std::move(onContinue), false).object();
  p.taken = &text(panel, prefix + "RewardTakenText", "Reward Collected", false).object();
  return p;
}

}  // namespace scenes
