#pragma once

#include <functional>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/run_state.h"

// The ad manager as the rest of the game calls it. The requests that the game
// manager gates go through its pass-throughs; rewarded ads are asked for here.
class AdsManager : public platform::Component {
 public:
  static inline platform::Ref<AdsManager> Instance;

  // The action runs at most once, when an ad reports the reward.
  virtual void ShowRewardedWithMediation(std::function<void()> action) = 0;
  virtual void ShowInterstitialWithMediation() = 0;
  virtual void ShowMediumRect() = 0;
  virtual void ShowTopBannerWithMediation() = 0;
  virtual void HideAllBanners() = 0;
  virtual void ShowNetworkAppOpen() = 0;
};

inline const platform::OnNewRun kAdsManagerRun{[] { AdsManager::Instance.reset(); }};
