#include "gameplay/damage_fuel_ad.h"

#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "services/ads_manager.h"
#include "shell/game_manager.h"

using namespace platform;

namespace {

// Real time: the fuel panel opens with the game stopped.
constexpr double kRestartDelay = 2;
constexpr double kRefillDelay = 2;

void show(const Ref<Object>& o, bool shown) {
  if (o) o->setActive(shown);
}

AdsManager* adsManager() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->Ads.get() : nullptr;
}

}  // namespace

void DamageFuelAd::onEnable() {
  if (DamagePopup || FuelPopup) {
    show(RewardButton, true);
    show(CashButton, true);
  }
  show(Continue, false);
  startRoutine(_ShowRestart());
  if (adsManager()) GameManager::Instance->ShowMediumBanner();
}

Routine DamageFuelAd::_ShowRestart() {
  co_await waitRealSeconds(kRestartDelay);
  show(RestartButton, true);
}

void DamageFuelAd::BuyWithReward() {
  if (Device::internetReachability() == NetworkReachability::NotReachable) {
    Warn("No Internet Connection Available!");
    return;
  }
  if (AdsManager* ads = adsManager()) {
    // The reward may come after the scene has gone.
    ads->ShowRewardedWithMediation([self = Ref<DamageFuelAd>(this)] {
      if (self) self->RefillSuccess();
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
  Prefs::setInt(GameManager::economy, bucks - Price);
  RefillSuccess();
  showad = true;
}

void DamageFuelAd::RefillSuccess() {
  show(RewardButton, false);
  show(CashButton, false);
  show(RestartButton, false);
  show(DelayText, true);
  if (WarningText) WarningText->object().setActive(false);
  showad = false;
  if (object().activeInHierarchy()) startRoutine(_RefillDelay());
  if (FillPng)
    if (auto* animator = FillPng->getComponent<Animator>()) animator->setEnabled(true);
}

Routine DamageFuelAd::_RefillDelay() {
  co_await waitRealSeconds(kRefillDelay);
  if (showad && GameManager::Instance) GameManager::Instance->ShowInterstetial();
  show(DelayText, false);
}

void DamageFuelAd::Warn(const char* text) {
  if (!WarningText) return;
  WarningText->setText(text);
  WarningText->object().setActive(true);
}
