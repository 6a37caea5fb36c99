#pragma once

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/run_state.h"

// A reward figure that counts up in game time: the first count draws a new
// reward, a count after a 2x reward counts to the stored (doubled) amount.
// The three displays differ only in where the amount lives and which buttons
// follow the count.
class RewardCountUp : public platform::Component {
 public:
  float countDuration = 1;  // seconds of game time
  // Set by the caller before a doubled count; cleared when its panel closes.
  bool TwoXPressed = false;

  void ShowRandomNumber();
  platform::Routine CountUp(int target);
  // Ends a count before its end: its panel closed under it.
  void StopCount();

 protected:
  struct Targets {
    int* amount = nullptr;
    platform::Text* figure = nullptr;
    platform::Object* takenText = nullptr;
    platform::Object* continueButton = nullptr;
    platform::Object* twoXButton = nullptr;
  };
  // Read at each step: the panels belong to scene hubs that may be gone.
  virtual Targets targets() const = 0;

 private:
  platform::RoutineId count_;
};

// A panel's 2x reward: its 2x and No thanks buttons and its timer ring go,
// `amount` doubles and `count`, if any, counts up to it.
void doubleReward(RewardCountUp* count, int& amount, platform::Object* twoX,
                  platform::Object* noThanks, platform::Image* ring);

// A member of the family: its own static slot, claimed by the first one that
// wakes up.
template <class Self>
class RewardCountUpMember : public RewardCountUp {
 public:
  static inline platform::Slot<Self> Instance;
  void awake() override {
    if (!Instance) Instance = static_cast<Self*>(this);
  }
};

// The speed-camera reward panel.
class CountUpNumber : public RewardCountUpMember<CountUpNumber> {
 protected:
  Targets targets() const override;
};

// The mission result panel.
class CountUpNumberMission : public RewardCountUpMember<CountUpNumberMission> {
 protected:
  Targets targets() const override;
};

// The parking reward popup.
class CountUpNumberParking : public RewardCountUpMember<CountUpNumberParking> {
 protected:
  Targets targets() const override;
};
