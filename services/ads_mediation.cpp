/*
 * Connects the mediation SDK's interstitial and rewarded ad events to the ads manager and keeps
 * one ad of each format loading. Each set-up method connects its handlers first and requests the
 * first load last, so that load's outcome already has a listener. From then on the events drive
 * the cycle: a failed load schedules another attempt, while a failed show or a close loads the
 * next ad at once.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/ads.h"
#include "platform/ref.h"
#include "services/ads_manager.h"

using namespace platform;

namespace {
constexpr int kMaxBackOffPower = 6;

// ldexp(1.0, n) is 2 to the power n: a third failure in a row waits 8 s, and the sixth and every
// later one 64 s.
double BackOff(int failures) {
  return std::ldexp(1.0, std::min(kMaxBackOffPower, failures));
}
}  // namespace

// Mediation set-up ----------------------------------------------------------------------------

// A failed load is tried again after 2, 4, ... up to 64 s as the failures in
// a row grow; a load clears the count.
void AdsManager::RetryMediatorLoads(MediationFullScreenEvents& events, int AdsManager::*failures,
                                    const char* name, void (AdsManager::*load)()) {
  // The handlers hold this reference and test it before use, because an event can arrive after the
  // manager is gone.
  const Ref<AdsManager> self(this);
  events.onAdLoaded.connect([self, failures](const std::string&, const MediationAdInfo&) {
    if (self) self.get()->*failures = 0;
  });
  events.onAdLoadFailed.connect(
      [self, failures, name, load](const std::string&, const MediationError&) {
        if (!self) return;
        // Incremented before the delay is worked out, so the first failure passes 1 and waits 2 s,
        // not 1 s.
        const int inARow = ++(self.get()->*failures);
        self->invoke(name, BackOff(inARow), [self, load] { (self.get()->*load)(); });
      });
}

void AdsManager::InitializeMediatorInterstitialAds() {
  MediationFullScreenEvents& events = MediationAds::events(AdFormat::Interstitial);
  const Ref<AdsManager> self(this);
  RetryMediatorLoads(events, &AdsManager::retryAttempt, "LoadMediatorInterstitial",
                     &AdsManager::LoadMediatorInterstitial);
  events.onAdDisplayFailed.connect(
      [self](const std::string&, const MediationError&, const MediationAdInfo&) {
        if (self) self->LoadMediatorInterstitial();
      });
  events.onAdHidden.connect([self](const std::string&, const MediationAdInfo&) {
    if (!self) return;
    self->LoadMediatorInterstitial();
    if (self->AfterInterstitialAppOpen()) self->ShowNetworkAppOpen();
  });
  events.onAdRevenuePaid.connect(bindRef(self, &AdsManager::OnAdRevenuePaidEvent));
  events.onAdRevenuePaid.connect(
      bindRef(self, &AdsManager::onInterstitialRevenuePaidEventAttribution));
  LoadMediatorInterstitial();
}

void AdsManager::InitializeMediatorRewardedAds() {
  MediationFullScreenEvents& events = MediationAds::events(AdFormat::Rewarded);
  const Ref<AdsManager> self(this);
  RetryMediatorLoads(events, &AdsManager::Reward_retryAttempt, "LoadMediatorRewardedAd",
                     &AdsManager::LoadMediatorRewardedAd);
  // NotifyReward keeps its action through a failed show and a close: the
  // reward may still follow the close.
  events.onAdDisplayFailed.connect(
      [self](const std::string&, const MediationError&, const MediationAdInfo&) {
        if (!self) return;
        // Cleared on a failed show as well as on a close, since either one ends the show that the
        // flag stands for.
        self->mediatorRewardedBusy_ = false;
        self->LoadMediatorRewardedAd();
      });
  events.onAdHidden.connect([self](const std::string&, const MediationAdInfo&) {
    if (!self) return;
    self->mediatorRewardedBusy_ = false;
    self->LoadMediatorRewardedAd();
  });
  events.onAdReceivedReward.connect(
      [](const std::string&, const MediationReward&, const MediationAdInfo&) {
        // The action is moved out and the slot emptied before the call. A repeated reward event
        // then cannot run the same action twice, and an action that stores a new NotifyReward does
        // not have it wiped afterwards.
        const RewardAction action = std::move(NotifyReward);
        NotifyReward = {};
        action();
      });
  events.onAdRevenuePaid.connect(bindRef(self, &AdsManager::OnAdRevenuePaidEvent));
  events.onAdRevenuePaid.connect(
      bindRef(self, &AdsManager::OnRewardedAdRevenuePaidEventAttribution));
  LoadMediatorRewardedAd();
}

void AdsManager::LoadMediatorInterstitial() {
  MediationAds::load(AdFormat::Interstitial, mediatorID->InterstitialadUnitId);
}

void AdsManager::LoadMediatorRewardedAd() {
  MediationAds::load(AdFormat::Rewarded, mediatorID->RewardadUnitId);
}
