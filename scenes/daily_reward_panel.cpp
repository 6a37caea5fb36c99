/*
 * Builds the daily-reward feature as two linked halves: a separate object holding the reward core,
 * filled from the week table, and a panel under the given canvas that refers to that core. The
 * widgets are created under the panel's window and handed over through its fields, and the
 * finished panel is returned to the caller.
 */
#include "scenes/daily_reward_panel.h"

#include <string>

#include "frontend/daily_rewards_interface.h"
#include "frontend/main_menu.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/kit.h"

using namespace platform;
using namespace DailyReward;

namespace scenes {

namespace {

// The day table (scene values): a week that grows, with one day that pays a
// label instead of coins.
const Reward kWeek[] = {
    {"", 100, "Coins1"},       {"", 200, "Coins2"}, {"", 300, "Coins3"}, {"", 400, "Coins4"},
    {"Lucky Spin", 0, "Spin"}, {"", 600, "Coins6"}, {"", 1000, "Chest"},
};
// The panel stays up after its claim popup closes; no debug buttons shipped.
constexpr bool kKeepOpen = true;
constexpr bool kDebug = false;

// Builds one day's cell with its three state markers hidden and its Animator disabled; no state is
// chosen here.
Ref<DailyRewardUI> addSlot(Object& parent, int day) {
  Object& o = child(parent, "DAY (" + std::to_string(day) + ")");
  o.addComponent<Animator>().setEnabled(false);
  auto& slot = o.addComponent<DailyRewardUI>();
  slot.Claimed = child(o, "Claimed", false);
  slot.Available = child(o, "Available", false);
  slot.notavailable = child(o, "notavailable", false);
  return slot;
}

}  // namespace

DailyRewardsInterface& addDailyRewards(Object& canvas, Zorvat::RudezaGame::MainMenu* menu) {
  auto& core = Object::create("DailyRewards").addComponent<DailyRewards>();
  core.rewards.assign(std::begin(kWeek), std::end(kWeek));
  core.keepOpen = kKeepOpen;

  Object& container = child(canvas, "DailyRewardPannel", false);
  auto& panel = container.addComponent<DailyRewardsInterface>();
  // The two doubling buttons at the end bind through this Ref.
  const Ref<DailyRewardsInterface> p(panel);
  panel.dailyRewards = core;
  panel.Menu = menu;
  panel.isDebug = kDebug;
  Object& window = child(container, "DailyRewardCanvas", false);
  cover(window);
  panel.canvas = window;
  // Labels count from 1 but the list from 0: "DAY (5)" becomes Rewards[4], matching kWeek[4], the
  // Lucky Spin. Push order must therefore follow the table.
  for (int day = 1; day <= static_cast<int>(std::size(kWeek)); ++day)
    panel.Rewards.push_back(addSlot(window, day));
  // No handler is bound here; the panel gets these buttons only through its fields.
  panel.buttonClaim = button(window, "buttonClaim");
  panel.buttonClose = button(window, "buttonClose");
  panel.buttonCloseWindow = button(window, "buttonCloseWindow");
  Object& due = child(window, "textTimeDuebg", false);
  panel.textTimeDuebg = due;
  // The countdown moves every second: left out of the trace.
  panel.textTimeDue = text(due, "textTimeDue", "", true, false);

  Object& debug = child(window, "panelDebug", false);
  panel.panelDebug = debug;
  panel.buttonAdvanceDay = button(debug, "buttonAdvanceDay");
  panel.buttonAdvanceHour = button(debug, "buttonAdvanceHour");
  panel.buttonReset = button(debug, "buttonReset");
  panel.buttonReloadScene = button(debug, "buttonReloadScene");

  Object& popup = child(window, "panelReward", false);
  panel.panelReward = popup;
  panel.imageReward = image(popup, "imageReward");
  panel.textReward = text(popup, "textReward");
  panel.buttonCloseReward = button(popup, "buttonCloseReward");
  panel.TwoXbtn =
      button(popup, "TwoXbtn", bindRef(p, &DailyRewardsInterface::DoubleRewardOpen), false)
          .object();
  // A sibling of the reward popup, not its child, so hiding the popup does not hide this panel as
  // well.
  Object& doubled = child(window, "TwoXPanel", false);
  panel.TwoXPanel = doubled;
  text(doubled, "TwoXText", "Reward doubled!");
  button(doubled, "DoubleRewardClose", bindRef(p, &DailyRewardsInterface::DoubleRewardClose));
  return panel;
}

}  // namespace scenes
