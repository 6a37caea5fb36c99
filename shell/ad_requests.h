#pragma once

#include <functional>

#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/ref.h"
#include "shell/world.h"

// The six requests the rest of the game makes of the ad manager. The ad
// manager implements them; gameplay tests put a recorder in its place, so
// they start no ad SDK. Banner, medium-rectangle, interstitial and app-open
// requests go through the game manager's pass-throughs; rewarded ads are
// asked for here directly.
class AdRequests : public platform::Component {
 public:
  // `onReward` runs at most once, when an ad reports the reward, and only
  // while `owner` lives; an empty owner means the action outlives scenes.
  virtual void ShowRewardedWithMediation(platform::Ref<platform::Component> owner,
                                         std::function<void()> onReward) = 0;
  virtual void ShowInterstitialWithMediation() = 0;
  virtual void ShowMediumRect() = 0;
  virtual void ShowTopBannerWithMediation() = 0;
  virtual void HideAllBanners() = 0;
  virtual void ShowNetworkAppOpen() = 0;
};

// The player has had ads removed, for good.
inline bool AdsRemoved() {
  return platform::Prefs::getInt(world::kRemoveAdsKey) == 1;
}
