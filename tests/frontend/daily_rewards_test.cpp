/*
 * Runs the daily-reward panel on a headless app with a settable clock and checks which day can be
 * claimed, what it pays and what is stored. boot() seeds the preferences, loads Boot and then
 * Menu. Tests then tap buttons or move the clock, and read the result from the core, the panel and
 * the wallet. The preference store outlives each run, so a later boot() sees what an earlier one
 * wrote.
 */
#include "frontend/daily_rewards.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/daily_rewards_interface.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/headless/clock.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/daily_reward_panel.h"
#include "tests/support/game_scenes.h"
#include "tests/support/game_services.h"
#include "tests/support/harness.h"

using namespace platform;
using namespace DailyReward;
using testing_support::named;
using testing_support::shownNamed;

namespace {

const DateTime kNow = DateTime::local(2027, 1, 1, 7, 3, 21);

// The panel of the game's menu, opened at once, on a game manager with a
// recording ad manager and a wallet that the boot scene keeps.
class DailyRewardsTest : public testing_support::GameScenes {
 protected:
  void SetUp() override {
    scenes_.add("Boot", 0, [this] {
      auto services = testing_support::addGameServices(true);
      ads_ = services.ads;
      // Both objects must outlive Boot, because boot() loads Menu straight after it and the panel
      // pays into this wallet.
      keepAcrossLoads(services.gameManager.object());
      keepAcrossLoads(*findObject("Economy"));
    });
    scenes_.add("Menu", 1, [] {
      Object& canvas = Object::create("Canvas");
      scenes::addDailyRewards(canvas, nullptr);
      named("DailyRewardPannel").setActive(true);
      named("DailyRewardCanvas").setActive(true);
    });
    scenes_.add("Elsewhere", 2, [] { Object::create("Nothing"); });
  }

  // A new run on the same store, `hoursAgo` after a claim of `day` (none
  // when absent), with `coins` in the wallet.
  void boot(std::optional<int> day = std::nullopt, double hoursAgo = 0, int coins = 0) {
    // Destroys the old run first. Assignment alone would build the new harness while the old one
    // was still alive.
    h_.reset();
    h_ = std::make_unique<testing_support::Harness>(&scenes_, 1, store_);
    platform::headless::ClockControl::set(kNow);
    Prefs::setInt("FisrtLaunch", 100);  // no first-launch coins
    // Written on each boot, even as 0, whereas the claim keys are written only when a day is given
    // and otherwise keep their stored values.
    Prefs::setInt("Bucks", coins);
    if (day) {
      Prefs::setInt("LastReward", *day);
      Prefs::setString("LastRewardTime", formatRoundTrip(kNow - TimeSpan::hours(hoursAgo)));
    }
    h_->app().loadSceneNow("Boot");
    h_->app().loadSceneNow("Menu");
    h_->runFrames(2);
  }

  DailyRewards& core() { return *DailyRewards::_instance.get(); }
  DailyRewardsInterface& panel() {
    return *named("DailyRewardPannel").getComponent<DailyRewardsInterface>();
  }
  std::string looks() {  // one letter per slot: A available, C claimed, - neither
    std::string s;
    for (const auto& slot : panel().dailyRewardsUI)
      s += slot->state == DailyRewardState::UNCLAIMED_AVAILABLE ? 'A'
           : slot->state == DailyRewardState::CLAIMED           ? 'C'
                                                                : '-';
    return s;
  }
  std::string text(const std::string& name) { return named(name).getComponent<Text>()->text(); }
  int coins() { return Prefs::getInt("Bucks"); }

  // Held by the fixture rather than the harness, so it survives boot(). Each test gets its own
  // fixture and so starts empty.
  std::shared_ptr<PrefsStore> store_ = PrefsStore::memory();
};

// One row of the day rule. A negative hoursAgo puts the claim in the future, and available is 0
// when nothing can be claimed.
struct DayCase {
  const char* name;
  std::optional<int> lastDay;
  double hoursAgo;
  int available;
  const char* looks;
};

class DayRule : public DailyRewardsTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayRule, TheClaimableDayAndTheSlotLooks) {
  const DayCase& c = GetParam();
  boot(c.lastDay, c.hoursAgo);
  EXPECT_EQ(core().availableReward, c.available);
  EXPECT_EQ(looks(), c.looks);
  EXPECT_EQ(shownNamed("buttonClaim"), c.available > 0);
  EXPECT_EQ(shownNamed("buttonClose"), c.available == 0);
}

// With day 3 claimed, 30 hours opens day 4, 5 hours opens nothing and 50 hours starts again at day
// 1. A claim 30 hours ahead of the clock gives the same result as one 30 hours behind it. Day 7
// has no successor and day 9 no slot, so both lead back to day 1 with no slot marked as claimed.
INSTANTIATE_TEST_SUITE_P(Table, DayRule,
                         ::testing::Values(DayCase{"Fresh", std::nullopt, 0, 1, "A------"},
                                           DayCase{"NextDay", 3, 30, 4, "CCCA---"},
                                           DayCase{"SameDay", 3, 5, 0, "CCC----"},
                                           DayCase{"MissedADay", 3, 50, 1, "A------"},
                                           DayCase{"AfterTheLastDay", 7, 30, 1, "A------"},
                                           DayCase{"ClockSetBack30Hours", 3, -30, 4, "CCCA---"},
                                           DayCase{"StoredDayBeyondTheTable", 9, 30, 1, "A------"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardsTest, AnUnreadableClaimTimeCountsAsNeverClaimed) {
  // Gives the preference writes below a running app on store_. boot() then replaces the run but,
  // called without a day, leaves both keys as they are.
  h_ = std::make_unique<testing_support::Harness>(&scenes_, 1, store_);
  Prefs::setInt("LastReward", 2);
  Prefs::setString("LastRewardTime", "01/01/2027 07:03:21");
  boot();
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "LastRewardTime"));
  EXPECT_EQ(core().availableReward, 1);
  EXPECT_TRUE(tap("buttonClaim"));
  EXPECT_EQ(Prefs::getInt("LastReward"), 1);
}

TEST_F(DailyRewardsTest, AClaimPaysStoresAnExactTimeAndASecondOneChangesNothing) {
  boot(std::nullopt, 0, 150);
  // Moves the clock off the whole second, from 07:03:21 to a little past 07:03:22.5, so the stored
  // time has a fraction to keep.
  h_->runFor(1.5);
  ASSERT_TRUE(tap("buttonClaim"));
  EXPECT_EQ(coins(), 250);
  EXPECT_TRUE(shownNamed("panelReward"));
  EXPECT_EQ(text("textReward"), "You got 100 Bucks!");
  EXPECT_TRUE(shownNamed("TwoXbtn"));
  EXPECT_EQ(Prefs::getInt("LastReward"), 1);
  const std::string stored = Prefs::getString("LastRewardTime");
  // Exact equality holds only if the fraction survives formatting and parsing; a time cut to whole
  // seconds would fail here.
  EXPECT_EQ(parseRoundTrip(stored), Clock::now());
  EXPECT_EQ(stored.substr(0, 20), "2027-01-01T07:03:22.");
  EXPECT_EQ(looks(), "C------");

  // Calls the core directly, so the refusal is shown to come from the core and not just from the
  // button's state.
  core().ClaimPrize();
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Error, "claim the same reward twice"));
  EXPECT_EQ(coins(), 250);
  EXPECT_EQ(Prefs::getString("LastRewardTime"), stored);

  h_->runFrames(1);
  // One frame after the claim slightly less than 24 hours remain, and the fraction is cut off
  // rather than rounded up to 24:00:00.
  EXPECT_EQ(text("textTimeDue"), "23:59:59");
}

TEST_F(DailyRewardsTest, ADayThatPaysNoCoinsShowsItsLabel) {
  // Day 4 was claimed 30 hours ago, so the claim is for day 5, whose reward is a label; the 10
  // coins must stay 10.
  boot(4, 30, 10);
  ASSERT_TRUE(tap("buttonClaim"));
  EXPECT_EQ(text("textReward"), "You got Lucky Spin!");
  EXPECT_EQ(coins(), 10);
}

TEST_F(DailyRewardsTest, TheCountdownReachingZeroOpensTheNextDay) {
  // Leaves 5 h 7 min 9.5 s to wait. The spare half second covers the frames run before the text is
  // read, so it still shows 05:07:09.
  boot(1, 24 - (5 + 7 / 60.0 + 9.5 / 3600));
  h_->runFrames(1);
  EXPECT_EQ(text("textTimeDue"), "05:07:09");
  EXPECT_TRUE(shownNamed("textTimeDuebg"));
  // Takes off 5:07:09 and leaves less than half a second, so the countdown reaches zero during the
  // run that follows.
  platform::headless::ClockControl::advance(TimeSpan::hours(5) + TimeSpan::seconds(7 * 60 + 9));
  h_->runFor(1);
  EXPECT_EQ(core().availableReward, 2);
  EXPECT_TRUE(shownNamed("buttonClaim"));
  EXPECT_FALSE(shownNamed("textTimeDuebg"));
  EXPECT_EQ(looks(), "CA-----");
}

TEST_F(DailyRewardsTest, ResumingReadsTheClockAgain) {
  boot(1, 2);
  EXPECT_EQ(core().availableReward, 0);
  h_->app().pause();
  platform::headless::ClockControl::advance(TimeSpan::hours(23));
  h_->app().resume();
  // The claim is now 2 + 23 = 25 hours old. The test runs no frames after resume(), so the change
  // can't be left to a later countdown tick.
  EXPECT_EQ(core().availableReward, 2);
}

TEST_F(DailyRewardsTest, TheDoubleIsAskedOncePaidOnceAndNotAfterItsPopupClosed) {
  boot(std::nullopt, 0, 0);
  tap("buttonClaim");
  ASSERT_TRUE(tap("TwoXbtn"));
  tap("TwoXbtn");
  ASSERT_EQ(ads_->count("rewarded"), 1);
  ads_->rewards[0]();
  EXPECT_EQ(coins(), 200);
  EXPECT_TRUE(shownNamed("TwoXPanel"));
  EXPECT_FALSE(shownNamed("panelReward"));
  // Replays the same reward callback; the wallet must stay at 100 + 100 = 200.
  ads_->rewards[0]();
  EXPECT_EQ(coins(), 200);
  tap("DoubleRewardClose");
  EXPECT_FALSE(shownNamed("TwoXPanel"));

  // The next day's popup, closed before its ad pays.
  platform::headless::ClockControl::advance(TimeSpan::hours(25));
  h_->runFor(1);
  tap("buttonClaim");
  EXPECT_EQ(coins(), 400);
  tap("TwoXbtn");
  ASSERT_EQ(ads_->count("rewarded"), 2);
  tap("buttonCloseReward");
  // Day 2 paid 200, making 400. The popup that asked for this ad is closed, so its late reward
  // must add nothing.
  ads_->rewards[1]();
  EXPECT_EQ(coins(), 400);
  EXPECT_TRUE(shownNamed("DailyRewardCanvas"));  // keepOpen
  EXPECT_TRUE(shownNamed("buttonClose"));
}

TEST_F(DailyRewardsTest, ASecondVisitUsesTheCoreThatLivesOn) {
  boot(std::nullopt, 0, 0);
  tap("buttonClaim");
  // Kept only to compare addresses, which shows that the second Menu didn't replace the core.
  DailyRewards* first = &core();
  h_->app().loadSceneNow("Elsewhere");
  h_->runFor(2);
  h_->app().loadSceneNow("Menu");
  h_->runFrames(2);
  EXPECT_EQ(&core(), first);
  EXPECT_EQ(looks(), "C------");
  EXPECT_FALSE(platform::headless::LogControl::contains(Log::Level::Error, "no daily-reward core"));
  // Day 1 was claimed over 24 hours ago by now, so day 2 opens and its 200 brings the wallet from
  // 100 to 300.
  platform::headless::ClockControl::advance(TimeSpan::hours(24));
  h_->runFor(0.5);
  ASSERT_TRUE(tap("buttonClaim"));
  EXPECT_EQ(text("textReward"), "You got 200 Bucks!");
  EXPECT_EQ(coins(), 300);
}

}  // namespace
