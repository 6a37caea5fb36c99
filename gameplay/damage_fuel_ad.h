#pragma once

#include <cstdint>

#include "platform/fwd.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"

// One refill panel (fuel or damage): refill for a rewarded ad or for coins,
// then the fill animation, whose end shows the continue button.
class DamageFuelAd : public platform::Component {
 public:
  bool DamagePopup = false;
  bool FuelPopup = false;
  bool showad = false;  // the cash path asks for an interstitial after the refill
  platform::Ref<platform::Object> DelayText;
  platform::Ref<platform::Image> FillPng;  // its animator plays the refill
  platform::Ref<platform::Object> Continue;
  platform::Ref<platform::Object> RewardButton;
  platform::Ref<platform::Object> CashButton;
  platform::Ref<platform::Object> RestartButton;
  platform::Ref<platform::Text> WarningText;
  int Price = 0;

  void onEnable() override;

  void BuyWithReward();
  void BuyWithCash();

 private:
  // The reward action; also the tail of the cash path.
  void RefillSuccess();
  void Warn(const char* text);
  platform::Routine _ShowRestart();
  platform::Routine _RefillDelay();

  // Bumped each time the panel opens: a reward acts only on the opening that
  // asked for it, and only while that opening is unpaid.
  std::uint64_t opening_ = 0;
  bool paid_ = false;
};
