/*
 * Decides which day of the reward table can be claimed and pays it out. CheckRewards rebuilds
 * availableReward and lastReward from the stored keys and the clock, so the preferences hold the
 * truth and the fields are a copy that lasts until the next check. ClaimPrize acts on that copy,
 * writes the new day and time, and checks again. Both read the time through claimTime, so the
 * debug offset shifts claims and checks alike.
 */
#include "frontend/daily_rewards.h"

#include <cmath>
#include <string>

#include "frontend/menu_calls.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace platform;

namespace DailyReward {

namespace {

constexpr const char* kLastRewardKey = "LastReward";
constexpr const char* kLastRewardTimeKey = "LastRewardTime";
constexpr const char* kDebugTimeKey = "DebugTime";

}  // namespace

void DailyRewards::start() {
  InitializeTimer();
}

void DailyRewards::InitializeTimer() {
  now = Clock::now();
  isInitialized = true;
  // The offset must be loaded before CheckRewards, which adds it to the clock, and the signal
  // comes last so that listeners find the day already worked out.
  debugTime = TimeSpan::hours(Prefs::getInt(kDebugTimeKey));
  CheckRewards();
  onInitialize(false, "");
}

// Resuming re-reads the clock: time spent in the background counts.
void DailyRewards::onApplicationPause(bool paused) {
  if (!paused) now = Clock::now();
  CheckRewards();
}

DateTime DailyRewards::claimTime() {
  now = Clock::now();
  return now + debugTime;
}

void DailyRewards::CheckRewards() {
  const DateTime current = claimTime();
  lastReward = Prefs::getInt(kLastRewardKey);
  // Equal to days() is valid: it means that the whole table has been claimed.
  if (lastReward < 0 || lastReward > days()) {
    Log::warning("DailyRewards: stored LastReward " + std::to_string(lastReward) +
                 " is no day of the table; the table starts again at day 1");
    lastReward = 0;
  }
  const std::string stored = Prefs::getString(kLastRewardTimeKey);
  const std::optional<DateTime> last = parseRoundTrip(stored);  // none for an empty one
  if (!last) {
    if (!stored.empty())
      Log::warning("DailyRewards: stored LastRewardTime \"" + stored +
                   "\" cannot be read; counted as never claimed");
    lastRewardTime = DateTime{};
    availableReward = 1;
    return;
  }
  lastRewardTime = *last;
  const double hours = (current - lastRewardTime).totalHours();
  Log::info(" Last claim was " + std::to_string(static_cast<long long>(hours)) + " hours ago.");
  // The absolute value counts a clock set back by a day like a day passed.
  const long long elapsedDays = static_cast<long long>(std::fabs(hours) / 24.0);
  // Whole days decide: with day 3 claimed, 10 hours later nothing is due, 30 hours later day 4 is,
  // and 50 hours later the streak is lost and day 1 is due.
  if (elapsedDays == 0) {
    availableReward = 0;
  } else if (elapsedDays == 1) {
    // After the last day the table wraps, and lastReward 0 lets the slots show as unclaimed again.
    if (lastReward == days()) {
      availableReward = 1;
      lastReward = 0;
    } else {
      availableReward = lastReward + 1;
      Log::info(" Player can claim prize " + std::to_string(availableReward));
    }
  } else {
    availableReward = 1;
    lastReward = 0;
    Log::info(" Prize reset ");
  }
}

void DailyRewards::ClaimPrize() {
  // A claim is paid only with a time that reads back: one that did not would
  // count as never claimed, and pay again at the next check.
  const DateTime at = claimTime();
  const std::string stamp = formatRoundTrip(at);
  if (availableReward >= 1 && parseRoundTrip(stamp) != at) {
    Log::warning("DailyRewards: the claim time " + stamp +
                 " cannot be stored and read back; the claim is refused");
  } else if (availableReward >= 1) {
    // Copied first, so a listener that makes the check run again cannot change which day is paid.
    const int day = availableReward;
    onClaimPrize(day);
    Log::info(" Reward [" + std::to_string(day) + "] Claimed!");
    const int coins = GetReward(day).reward;
    {
      Prefs::Batch together;
      Prefs::setInt(kLastRewardKey, day);
      Prefs::setString(kLastRewardTimeKey, stamp);
      Prefs::setInt(kDebugTimeKey, static_cast<int>(debugTime.wholeHours()));
      Zorvat::RudezaGame::menu::pay(coins);
    }
    RewardAmount = coins;
  } else {
    Log::error("Error! The player is trying to claim the same reward twice.");
  }
  // The time just stored is zero days old, so this sets availableReward to 0 and a second claim
  // ends in the error branch.
  CheckRewards();
}

// Time left until 24 hours after the last claim: claimed at 10:00 and asked at 15:00 gives 19
// hours. Zero or less means that the wait is over.
TimeSpan DailyRewards::GetTimeDifference() {
  return lastRewardTime - claimTime() + TimeSpan::hours(24);
}

Reward DailyRewards::GetReward(int day) const {
  if (day < 1 || day > days()) {
    Log::error("DailyRewards: day " + std::to_string(day) + " is not in the table of " +
               std::to_string(days()) + " days");
    return {};
  }
  return rewards[day - 1];
}

// Clears the stored keys only; the fields, debugTime among them, keep their values until something
// else sets them.
void DailyRewards::Reset() {
  Prefs::Batch together;
  Prefs::deleteKey(kLastRewardKey);
  Prefs::deleteKey(kLastRewardTimeKey);
  Prefs::deleteKey(kDebugTimeKey);
}

}  // namespace DailyReward
