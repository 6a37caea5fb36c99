/*
 * Each overridden request appends a fixed word to one list in call order, so a test can compare
 * the whole sequence or count one word.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/ads_manager.h"

namespace testing_support {

// An ad manager that only writes down what it was asked for.
class RecordingAds : public AdsManager {
 public:
  std::vector<std::string> calls;
  std::vector<std::function<void()>> rewards;

  void ShowRewardedWithMediation(std::function<void()> action) override {
    calls.push_back("rewarded");
    // The callback is kept, not run: no reward is given until a test calls it. Clearing `calls`
    // leaves these in place.
    rewards.push_back(std::move(action));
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
