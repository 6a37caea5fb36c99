#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "shell/ad_requests.h"

namespace testing_support {

// An ad manager that only writes down what it was asked for.
class RecordingAds : public AdRequests {
 public:
  std::vector<std::string> calls;
  std::vector<std::function<void()>> rewards;

  void ShowRewardedWithMediation(platform::Ref<platform::Component> owner,
                                 std::function<void()> action) override {
    calls.push_back("rewarded");
    // Like the ad manager: an owned action is dropped once its owner has gone.
    rewards.push_back([owner, owned = static_cast<bool>(owner), action = std::move(action)] {
      if (!owned || owner) action();
    });
  }
  void ShowInterstitialWithMediation() override { calls.push_back("interstitial"); }
  void ShowMediumRect() override { calls.push_back("mrec"); }
  void ShowTopBannerWithMediation() override { calls.push_back("banner"); }
  void HideAllBanners() override { calls.push_back("hide-banners"); }
  void ShowNetworkAppOpen() override { calls.push_back("app-open"); }

  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

}  // namespace testing_support
