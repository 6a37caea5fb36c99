// A binding puts its own SDK behind a façade: the game's calls reach it and
// the headless stand-in records none of them; clearing it brings the
// stand-in back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/headless/analytics.h"
#include "platform/headless/attribution.h"
#include "platform/headless/review.h"
#include "platform/review.h"
#include "tests/support/harness.h"

namespace {

using namespace platform;

struct Calls {
  std::vector<std::string> made;
};

struct FakeAnalytics : AnalyticsBackend {
  explicit FakeAnalytics(Calls& c) : calls(c) {}
  void logEvent(const std::string& name, const std::vector<Analytics::Param>& params) override {
    calls.made.push_back("event " + name + " " + std::to_string(params.size()));
  }
  void setCollectionEnabled(bool enabled) override {
    calls.made.push_back(enabled ? "collect on" : "collect off");
  }
  bool collectionEnabled() const override { return false; }
  Calls& calls;
};

struct FakeAttribution : AttributionBackend {
  explicit FakeAttribution(Calls& c) : calls(c) {}
  void preInit(const std::string& key) override { calls.made.push_back("preInit " + key); }
  void init(const std::string& key, Attribution::Config config,
            Attribution::RemoteSettings) override {
    calls.made.push_back("init " + key);
    config.onInitCompleted("ok");
  }
  void recordAdImpression(const Attribution::AdImpression& i) override {
    calls.made.push_back("impression " + i.ad_id);
  }
  Calls& calls;
};

struct FakeReview : ReviewBackend {
  explicit FakeReview(Calls& c) : calls(c) {}
  Async<ReviewInfo> requestReviewFlow() override {
    calls.made.push_back("request");
    Async<ReviewInfo> a;
    a.resolve({7});
    return a;
  }
  Async<ReviewDone> launchReviewFlow(const ReviewInfo& info) override {
    calls.made.push_back("launch " + std::to_string(info.id));
    return {};
  }
  Calls& calls;
};

class SdkBackends : public ::testing::Test {
 protected:
  void TearDown() override {
    Analytics::setBackend(nullptr);
    Attribution::setBackend(nullptr);
    ReviewManager::setBackend(nullptr);
  }
  testing_support::Harness h_;
  Calls calls_;
};

TEST_F(SdkBackends, TakeEveryCallOfTheirSdkUntilCleared) {
  Analytics::setBackend(std::make_shared<FakeAnalytics>(calls_));
  Attribution::setBackend(std::make_shared<FakeAttribution>(calls_));
  ReviewManager::setBackend(std::make_shared<FakeReview>(calls_));

  Analytics::logEvent("Kelvor_Start", {Analytics::Param::text("a", "b")});
  Analytics::setCollectionEnabled(true);
  EXPECT_FALSE(Analytics::collectionEnabled());  // the backend's answer
  std::string code;
  Attribution::preInit("key");
  Attribution::init("key", {false, [&](const std::string& c) { code = c; }, nullptr}, {});
  Attribution::recordAdImpression({.ad_id = "unit"});
  ReviewManager review;
  EXPECT_EQ(review.RequestReviewFlow().value().id, 7);
  review.LaunchReviewFlow({7});

  EXPECT_EQ(calls_.made, (std::vector<std::string>{"event Kelvor_Start 1", "collect on",
                                                   "preInit key", "init key", "impression unit",
                                                   "request", "launch 7"}));
  EXPECT_EQ(code, "ok");
  EXPECT_TRUE(headless::AnalyticsControl::events().empty());
  EXPECT_TRUE(headless::AttributionControl::calls().empty());
  EXPECT_TRUE(headless::AttributionControl::adImpressions().empty());
  EXPECT_TRUE(headless::ReviewControl::requests().empty());

  Analytics::setBackend(nullptr);
  Attribution::setBackend(nullptr);
  ReviewManager::setBackend(nullptr);
  Analytics::logEvent("Kelvor_Again");
  Attribution::preInit("key");
  review.RequestReviewFlow();
  EXPECT_EQ(headless::AnalyticsControl::count("Kelvor_Again"), 1);
  EXPECT_EQ(headless::AttributionControl::calls().size(), 1u);
  EXPECT_EQ(headless::ReviewControl::requests().size(), 1u);
  EXPECT_EQ(calls_.made.size(), 7u);
}

}  // namespace
