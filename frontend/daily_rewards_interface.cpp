/*
 * Runs the daily-reward panel on top of the core that holds the day rule. UpdateUI asks the core
 * for a fresh check and hands each slot its state, while update counts down and calls UpdateUI
 * when the wait ends. A press on claim goes to the core, whose onClaimPrize signal comes back to
 * OnClaimPrize and opens the popup. From there the reward can be doubled by an ad, and the close
 * methods lead back to the menu.
 */
#include "frontend/daily_rewards_interface.h"

#include <algorithm>
#include <string>

#include "frontend/main_menu.h"
#include "frontend/menu_calls.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/in_app_manager.h"
#include "shell/ad_requests.h"
#include "shell/game_manager.h"

using namespace platform;
using Zorvat::RudezaGame::menu::pay;

namespace DailyReward {

namespace {

void wire(const Ref<Button>& button, std::function<void()> handler) {
  if (Button* b = button.get()) b->addListener(std::move(handler));
}

// Coins win over the label: a reward of 500 reads "You got 500 Bucks!", and only a day with less
// than 1 coin shows its unit.
std::string claimText(const Reward& reward) {
  if (reward.reward >= 1) return "You got " + std::to_string(reward.reward) + " Bucks!";
  return "You got " + reward.unit + "!";
}

}  // namespace

// Looked up at each use because the scene's own core may be gone while an earlier one lives on.
// update asks every frame, so a missing core is logged once.
DailyRewards* DailyRewardsInterface::core() {
  if (DailyRewards* live = DailyRewards::_instance.get()) return live;
  if (DailyRewards* own = dailyRewards.get()) return own;
  if (!warnedNoCore_) {
    warnedNoCore_ = true;
    Log::error("DailyRewardsInterface: no daily-reward core; the panel shows nothing to claim");
  }
  return nullptr;
}

void DailyRewardsInterface::onEnable() {
  DailyRewards* c = core();
  if (!c) return;
  // Kept so that onDisable disconnects from the very core connected here, even if core() would
  // return a different one by then.
  subscribed_ = c;
  const Ref<DailyRewardsInterface> self(this);
  claimConnection_ =
      c->onClaimPrize.connect(self, bindRef(self, &DailyRewardsInterface::OnClaimPrize));
  initConnection_ =
      c->onInitialize.connect(self, bindRef(self, &DailyRewardsInterface::OnInitialize));
}

void DailyRewardsInterface::onDisable() {
  if (DailyRewards* c = subscribed_.get()) {
    c->onClaimPrize.disconnect(claimConnection_);
    c->onInitialize.disconnect(initConnection_);
  }
  subscribed_.reset();
}

void DailyRewardsInterface::start() {
  if (!GameManager::Instance)
    Log::warning("DailyRewardsInterface: no game manager; no events and no medium rectangle");
  if (!Menu) Log::warning("DailyRewardsInterface: no main menu to go back to");
  if (DailyRewards* c = core()) {
    const int days = static_cast<int>(c->rewards.size());
    const int slots = static_cast<int>(Rewards.size());
    if (slots != days)
      Log::warning("DailyRewardsInterface: " + std::to_string(slots) + " slots for " +
                   std::to_string(days) + " days; " + std::to_string(std::min(slots, days)) +
                   " shown");
    // Stops at the shorter of the two lists, so neither index runs past its end. An empty slot is
    // skipped but still uses up its day, which keeps the later slots on the right ones.
    for (int d = 1; d <= std::min(slots, days); ++d) {
      DailyRewardUI* slot = Rewards[d - 1].get();
      if (!slot) continue;
      slot->day = d;
      slot->reward = c->GetReward(d);
      dailyRewardsUI.push_back(slot);
    }
  }
  setActive(panelDebug, isDebug);
  setActive(buttonClose, false);
  const Ref<DailyRewardsInterface> self(this);
  wire(buttonClaim, bindRef(self, &DailyRewardsInterface::Claim));
  wire(buttonCloseReward, bindRef(self, &DailyRewardsInterface::CloseReward));
  wire(buttonClose, bindRef(self, &DailyRewardsInterface::Close));
  wire(buttonCloseWindow, bindRef(self, &DailyRewardsInterface::CloseWindow));
  if (isDebug) {
    wire(buttonAdvanceDay, bindRef(self, &DailyRewardsInterface::AdvanceDay));
    wire(buttonAdvanceHour, bindRef(self, &DailyRewardsInterface::AdvanceHour));
    wire(buttonReset, bindRef(self, &DailyRewardsInterface::ResetDebug));
    wire(buttonReloadScene, bindRef(self, &DailyRewardsInterface::ReloadScene));
  }
  UpdateUI();
}

void DailyRewardsInterface::update() {
  if (DailyRewards* c = core()) c->TickTime();
  CheckTimeDifference();
}

// The core may initialise after this panel has drawn itself, so the slots and the countdown are
// brought up to date here.
void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
  if (error) return;
  UpdateUI();
  CheckTimeDifference();
}

// Runs inside ClaimPrize, before the day is stored, so the reward is looked up by the day passed
// in. The new claims_ number and the cleared doubled_ give this popup its own right to one double.
void DailyRewardsInterface::OnClaimPrize(int day) {
  ++claims_;
  doubled_ = false;
  onetimeRewardAd = false;
  setActive(panelReward, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
  const DailyRewards* c = core();
  const Reward reward = c ? c->GetReward(day) : Reward{};
  if (Image* image = imageReward.get()) image->sprite = reward.sprite;
  if (Text* text = textReward.get()) text->setText(claimText(reward));
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards* c = core();
  if (!c) return;
  c->CheckRewards();
  bool available = false;
  for (const auto& ref : dailyRewardsUI) {
    DailyRewardUI* slot = ref.get();
    if (!slot) continue;
    // The claimable day is tested first. With lastReward 3 and availableReward 4, days 1 to 3 show
    // as claimed, day 4 as available and the later ones as unavailable; once day 4 is claimed,
    // availableReward is 0 and matches no slot.
    if (slot->day == c->availableReward) {
      slot->state = DailyRewardState::UNCLAIMED_AVAILABLE;
      available = true;
    } else if (slot->day <= c->lastReward) {
      slot->state = DailyRewardState::CLAIMED;
    } else {
      slot->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
    }
    slot->Refresh();
  }
  setActive(buttonClaim, available);
  setActive(buttonClose, !available);
  readyToClaim = available;
}

void DailyRewardsInterface::CheckTimeDifference() {
  if (readyToClaim) return;
  DailyRewards* c = core();
  if (!c) return;
  const TimeSpan remaining = c->GetTimeDifference();
  // Zero is reached at 24 hours, the point where CheckRewards counts one full day, so the redraw
  // finds the next day open. UpdateUI then sets readyToClaim again from what the slots show.
  if (remaining.ticks <= 0) {
    readyToClaim = true;
    UpdateUI();
    setActive(textTimeDuebg, false);
  } else {
    setActive(textTimeDuebg, true);
    if (Text* text = textTimeDue.get()) text->setText(DailyRewards::GetFormattedTime(remaining));
  }
}

void DailyRewardsInterface::Claim() {
  if (DailyRewards* c = core()) c->ClaimPrize();
  readyToClaim = false;
  UpdateUI();
  setActive(TwoXbtn, true);
}

// The panel stays up behind the popup only if there is a core and its keepOpen is set.
void DailyRewardsInterface::CloseReward() {
  setActive(panelReward, false);
  const DailyRewards* c = core();
  setActive(canvas, c && c->keepOpen);
  setActive(buttonClose, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
}

void DailyRewardsInterface::Close() {
  setActive(canvas, false);
  if (auto* menu = Menu.get()) setActive(menu->MainMenuPannel, true);
  if (InAppManager* offers = InAppManager::instance.get())
    offers->ShowRandomly();
  else
    Log::warning("DailyRewardsInterface: no offer manager for the all-cars offer");
  GameManager::LogWhenRunning("Kelvor_DailyRewardClose");
}

// Over the main panel it only hides; at the first visit, which hid the main
// panel, it brings that back, or the menu would offer nothing to tap.
void DailyRewardsInterface::CloseWindow() {
  setActive(canvas, false);
  if (auto* menu = Menu.get()) setActive(menu->MainMenuPannel, true);
}

// The double belongs to the popup that asked for it: it pays only while that
// popup is still open and not yet doubled.
void DailyRewardsInterface::DoubleRewardOpen() {
  AdRequests* ads = GameManager::AdsOrNull();
  if (ads && !onetimeRewardAd) {
    onetimeRewardAd = true;
    const Ref<DailyRewardsInterface> self(this);
    // The claim number is copied into the callback: an ad asked for by popup 1 that ends when
    // popup 2 is open finds claims_ at 2, not 1, and pays nothing.
    ads->ShowRewardedWithMediation(self, [self, claim = claims_] {
      DailyRewardsInterface* panel = self.get();
      if (!panel) return;
      // Cleared ahead of the checks, so an ad that pays nothing still lets the player ask for
      // another.
      panel->onetimeRewardAd = false;
      if (panel->claims_ != claim || panel->doubled_ || !shown(panel->panelReward)) return;
      panel->RewardSuccess();
    });
  }
  GameManager::LogWhenRunning("Kelvor_DailyReward_DoubleRewardPressed");
}

// Pays the coins of the last claim a second time, so a 500-coin day brings 1000 in all. doubled_
// makes any later callback for the same popup return unpaid.
void DailyRewardsInterface::RewardSuccess() {
  doubled_ = true;
  setActive(panelReward, false);
  setActive(TwoXPanel, true);
  const DailyRewards* c = DailyRewards::instance();
  pay(c->RewardAmount);
  onetimeRewardAd = false;
}

void DailyRewardsInterface::DoubleRewardClose() {
  if (GameManager* gm = GameManager::Instance.get()) gm->HideMediumBanner();
  setActive(TwoXbtn, false);
  setActive(TwoXPanel, false);
}

// Moves the core's clock offset, not the device clock. The offset is stored only with the next
// claim, so without one it is lost on a restart.
void DailyRewardsInterface::AdvanceDay() {
  if (DailyRewards* c = core()) c->debugTime = c->debugTime + TimeSpan::days(1);
  UpdateUI();
}

void DailyRewardsInterface::AdvanceHour() {
  if (DailyRewards* c = core()) c->debugTime = c->debugTime + TimeSpan::hours(1);
  UpdateUI();
}

void DailyRewardsInterface::ResetDebug() {
  if (DailyRewards* c = core()) {
    c->Reset();
    // Reset deletes stored keys only, so the offset and the last time in memory are cleared here.
    c->debugTime = {};
    c->lastRewardTime = DateTime{};
  }
  // While this is true CheckTimeDifference returns at once; false lets the next update look at the
  // countdown again.
  readyToClaim = false;
}

void DailyRewardsInterface::ReloadScene() {
  SceneManager::loadScene(SceneManager::activeSceneName());
}

}  // namespace DailyReward
