#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/clock.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"
#include "platform/signal.h"

namespace DailyReward {

// A singleton scene component of the concrete class T, with the running
// clock. With isSingleton it survives scene loads, and a second copy removes
// itself.
template <class T>
class DailyRewardsCore : public platform::Component {
 public:
  bool isSingleton = true;
  platform::DateTime now;  // the local clock, read again at each use
  platform::Signal<bool, const std::string&> onInitialize;  // error flag, message
  bool isInitialized = false;
  static inline platform::Slot<T> _instance;

  void awake() override {
    if (isSingleton) platform::keepAcrossLoads(object());
    if (!_instance)
      _instance = static_cast<T*>(this);
    else if (_instance.get() != this)
      platform::destroy(object());
  }

  // The slot's core, else the first one found, else a new hidden one.
  static T* instance() {
    if (T* t = _instance.get()) return t;
    if (T* t = platform::findObjectOfType<T>()) {
      if (!t->object().destroying()) return t;
    }
    platform::Object& o = platform::Object::create("DailyRewards");
    o.setActive(false);
    T& t = o.addComponent<T>();
    return &t;
  }

  // The per-frame hook the panel calls.
  void TickTime() {
    if (isInitialized) now = platform::Clock::now();
  }

  static std::string GetFormattedTime(platform::TimeSpan span);
};

template <class T>
std::string DailyRewardsCore<T>::GetFormattedTime(platform::TimeSpan span) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", span.hoursPart(), span.minutesPart(),
                span.secondsPart());
  return text;
}

// One day of the table.
struct Reward {
  std::string unit;  // the label of a day that pays no coins
  int reward = 0;    // coins
  std::string sprite;
};

// The day rule and the claim. Keys: "LastReward" (the day last claimed),
// "LastRewardTime" (its time, round-trip text), "DebugTime" (whole hours).
class DailyRewards : public DailyRewardsCore<DailyRewards> {
 public:
  std::vector<Reward> rewards;  // the day table; its size is the number of days
  platform::DateTime lastRewardTime;
  int availableReward = 0;             // the day that can be claimed now, 0 = none
  int lastReward = 0;                  // the last claimed day
  bool keepOpen = true;                // the panel stays up after its claim popup closes
  platform::Signal<int> onClaimPrize;  // the claimed day, before it is stored
  platform::TimeSpan debugTime;
  int RewardAmount = 0;  // coins of the last claim

  void start() override;  // InitializeTimer
  void onApplicationPause(bool paused) override;

  void InitializeTimer();
  void CheckRewards();
  void ClaimPrize();
  platform::TimeSpan GetTimeDifference();
  Reward GetReward(int day) const;  // day 1 is the table's first entry
  void Reset();

 private:
  int days() const { return static_cast<int>(rewards.size()); }
  platform::DateTime claimTime();  // now plus the debug offset
};

}  // namespace DailyReward
