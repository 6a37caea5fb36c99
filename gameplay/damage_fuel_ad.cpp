#include "gameplay/damage_fuel_ad.h"

#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/ad_requests.h"
#include "shell/economy.h"
#include "shell/game_manager.h"

using namespace platform;

namespace {

// Real time: the fuel panel opens with the game stopped.
constexpr double kRestartDelay = 2;
constexpr double kRefillDelay = 2;

}  // namespace

void DamageFuelAd::onEnable() {
  ++opening_;
  paid_ = false;
  if (DamagePopup || FuelPopup) {
    setActive(RewardButton, true);
    setActive(CashButton, true);
  }
  setActive(Continue, false);
  startRoutine(_ShowRestart());
  if (GameManager* gm = GameManager::Instance.get()) gm->ShowMediumBanner();
}

Routine DamageFuelAd::_ShowRestart() {
  co_await waitRealSeconds(kRestartDelay);
  setActive(RestartButton, true);
}

void DamageFuelAd::BuyWithReward() {
  if (Device::internetReachability() == NetworkReachability::NotReachable) {
    Warn("No Internet Connection Available!");
    return;
  }
  if (AdRequests* ads = GameManager::AdsOrNull()) {
    // The reward may come after the scene has gone, after the panel closed,
    // or after a cash refill.
    ads->ShowRewardedWithMediation(this, [self = Ref<DamageFuelAd>(this), opening = opening_] {
      if (self && self->opening_ == opening && !self->paid_ && self->object().activeInHierarchy())
        self->RefillSuccess();
    });
    return;
  }
  RefillSuccess();
}

void DamageFuelAd::BuyWithCash() {
  const int bucks = Prefs::getInt(GameManager::economy);
  if (bucks < Price) {
    Warn("Not Enough Cash Available!");
    return;
  }
  Prefs::setInt(GameManager::economy,
                Zorvat::RudezaGame::SaturatedCoins(bucks, -static_cast<long long>(Price)));
  RefillSuccess();
  showad = true;
}

void DamageFuelAd::RefillSuccess() {
  paid_ = true;
  setActive(RewardButton, false);
  setActive(CashButton, false);
  setActive(RestartButton, false);
  setActive(DelayText, true);
  setActive(WarningText, false);
  showad = false;
  if (object().activeInHierarchy()) startRoutine(_RefillDelay());
  if (FillPng)
    if (auto* animator = FillPng->getComponent<Animator>()) animator->setEnabled(true);
}

Routine DamageFuelAd::_RefillDelay() {
  co_await waitRealSeconds(kRefillDelay);
  if (GameManager* gm = GameManager::Instance.get(); gm && showad) gm->ShowInterstetial();
  setActive(DelayText, false);
}

void DamageFuelAd::Warn(const char* text) {
  if (!WarningText) return;
  WarningText->setText(text);
  WarningText->object().setActive(true);
}
