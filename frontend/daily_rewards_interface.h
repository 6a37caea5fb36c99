#pragma once

#include <vector>

#include "frontend/daily_reward_ui.h"
#include "frontend/daily_rewards.h"
#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/signal.h"

namespace Zorvat::RudezaGame {
class MainMenu;
}

namespace DailyReward {

// The daily-reward panel: the day slots, the claim and its popup, the
// rewarded double, the countdown to the next day, and the close that hands
// back to the main menu and the all-cars offer.
class DailyRewardsInterface : public platform::Component {
 public:
  platform::Ref<platform::Object> canvas;  // the panel
  bool isDebug = false;                    // shows and wires the debug buttons
  platform::Ref<platform::Object> panelDebug;
  platform::Ref<platform::Button> buttonAdvanceDay;
  platform::Ref<platform::Button> buttonAdvanceHour;
  platform::Ref<platform::Button> buttonReset;
  platform::Ref<platform::Button> buttonReloadScene;
  platform::Ref<platform::Object> panelReward;  // the claim popup
  platform::Ref<platform::Text> textReward;
  platform::Ref<platform::Button> buttonCloseReward;
  platform::Ref<platform::Image> imageReward;
  platform::Ref<platform::Button> buttonClaim;
  platform::Ref<platform::Button> buttonClose;        // back to the main menu
  platform::Ref<platform::Button> buttonCloseWindow;  // only hides the panel
  platform::Ref<platform::Text> textTimeDue;
  platform::Ref<platform::Object> textTimeDuebg;
  bool readyToClaim = false;
  std::vector<platform::Ref<DailyRewardUI>> dailyRewardsUI;  // filled at start, in day order
  platform::Ref<DailyRewards> dailyRewards;  // the scene's core: gone from the second visit on
  std::vector<platform::Ref<DailyRewardUI>> Rewards;  // the slots placed in the scene
  platform::Ref<platform::Object> TwoXbtn;
  platform::Ref<platform::Object> TwoXPanel;
  platform::Ref<Zorvat::RudezaGame::MainMenu> Menu;
  bool onetimeRewardAd = false;  // a double-reward ad is pending

  void onEnable() override;   // subscribes to the live core
  void onDisable() override;  // and lets go of it
  void start() override;      // builds the slots, wires the buttons
  void update() override;     // the core's clock, then the countdown

  void OnInitialize(bool error, const std::string& message);
  void OnClaimPrize(int day);
  void UpdateUI();

  void Claim();
  void CloseReward();
  void Close();
  void CloseWindow();
  void DoubleRewardOpen();
  void RewardSuccess();
  void DoubleRewardClose();
  void AdvanceDay();
  void AdvanceHour();
  void ResetDebug();
  void ReloadScene();

 private:
  // The live core: the static slot, else the scene reference.
  DailyRewards* core();
  void CheckTimeDifference();

  platform::Ref<DailyRewards> subscribed_;
  platform::Connection claimConnection_, initConnection_;
  int claims_ = 0;        // claim popups opened: a late double belongs to its own
  bool doubled_ = false;  // the open popup's reward has been doubled
  bool warnedNoCore_ = false;
};

}  // namespace DailyReward
