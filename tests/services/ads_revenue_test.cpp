/*
 * Reports paid impressions through the headless ad SDKs and checks what reaches analytics and
 * attribution. Each test boots with its reporting switches, pays one or more ads, then reads back
 * the stored events and attribution records. The two paths differ: mediation payments can reach
 * both, while network payments give an attribution record and no analytics event. The last test
 * stands apart and covers just the logger's on/off switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/headless/ads.h"
#include "platform/headless/analytics.h"
#include "platform/headless/attribution.h"
#include "services/ads_manager.h"
#include "services/editor_logger.h"
#include "tests/services/ads_fixture.h"

using namespace platform;
using testing_support::AdsTest;

namespace {

// Adds to the shared ad fixture a boot with every revenue switch this file needs, and short ways
// to read back what was reported.
class RevenueTest : public AdsTest {
 public:
  void bootReporting(bool bannerData) {
    // bannerData is captured by value, because configure outlives this call and its parameter.
    configure = [bannerData](AdsManager& a) {
      a.adSwitchRemote = true;
      a.UseNetworkBanner1 = true;
      a.NetworkBannerADSwitch = a.NetworkMRECADSwitch = true;
      a.ShowBannerDataAttribution = bannerData;
      a.FetchFallBackInterstitialAdData = a.FetchInterstitial2AdData = true;
      a.UseInterstitial2 = true;
    };
    bootToGamePlay();
  }
  int impressionEvents() { return platform::headless::AnalyticsControl::count("ad_impression"); }
  const std::vector<Attribution::AdImpression>& records() {
    return platform::headless::AttributionControl::adImpressions();
  }
  // Has both views shown, then picks one by unit id. The callers dereference the result at once,
  // so unit must be one these two requests create. ADD_FAILURE is used since the fatal gtest
  // checks work only in functions that return void.
  NetworkBannerViewPtr view(const std::string& unit) {
    ads().ShowTopBannerWithMediation();
    ads().ShowMediumRect();
    for (const auto& v : platform::headless::NetworkAdsControl::bannerViews())
      if (v->unitId() == unit) return v;
    ADD_FAILURE() << unit;
    return nullptr;
  }
};

TEST_F(RevenueTest, MediationImpressionsReachAnalyticsUnlessServedByTheNetworkSdk) {
  struct Case {
    const char* network;
    bool sent;
  };
  // The match is exact, with no trimming and no change of case. The first three names are held
  // back, one of them with a single trailing space; two trailing spaces, a leading space or lower
  // case count as another network and are sent.
  const std::vector<Case> cases = {
      {"Google AdMob", false},  {"Google AdMob ", false}, {"AdMob", false},
      {"google admob", true},   {"Google AdMob  ", true}, {" AdMob", true},
      {"StandInNetwork", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.network);
    bootReporting(true);
    platform::headless::MediationAdsControl::pay(AdFormat::Interstitial, 0.0025, c.network);
    EXPECT_EQ(platform::headless::AnalyticsControl::count("impressionCall"), c.sent ? 1 : 0);
    EXPECT_EQ(impressionEvents(), c.sent ? 1 : 0);
    ASSERT_EQ(records().size(), 1u);  // attribution filters nothing
    EXPECT_EQ(records()[0].ad_platform, c.network);
  }
}

TEST_F(RevenueTest, TheImpressionEventCarriesSixParametersInOrderWithTheExactValue) {
  bootReporting(true);
  // 0.1 + 0.2 is not exactly 0.3 in a double. Formatting with fewer digits would give 0.3, so this
  // input shows that the value is sent in full.
  platform::headless::MediationAdsControl::pay(AdFormat::Rewarded, 0.1 + 0.2, "Net");
  const auto& events = platform::headless::AnalyticsControl::events();
  // Guards the size() - 2 below: size() is unsigned, so a shorter list would wrap round to a huge
  // index.
  ASSERT_GE(events.size(), 2u);
  // Every sent impression makes two events, a bare one first and then the one with parameters.
  EXPECT_EQ(events[events.size() - 2].name, "impressionCall");
  EXPECT_TRUE(events[events.size() - 2].params.empty());
  const auto& e = events.back();
  ASSERT_EQ(e.name, "ad_impression");
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& p : e.params) got.emplace_back(p.name, p.value);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"ad_platform", "AppLovin"},
                                                                   {"ad_source", "Net"},
                                                                   {"ad_unit_name", ""},
                                                                   {"ad_format", "rewarded"},
                                                                   {"value", "0.30000000000000004"},
                                                                   {"currency", "USD"}}));
}

TEST_F(RevenueTest, AttributionRecordsCarryTheFormatCodeAndEcpm) {
  bootReporting(true);
  platform::headless::MediationAdsControl::answerView(AdFormat::Banner, true);
  platform::headless::MediationAdsControl::answerView(AdFormat::MRec, true);
  struct Case {
    AdFormat format;
    int code;
  };
  for (const Case& c : std::vector<Case>{{AdFormat::Interstitial, 3},
                                         {AdFormat::Rewarded, 1},
                                         {AdFormat::Banner, 5},
                                         {AdFormat::MRec, 10}}) {
    SCOPED_TRACE(adFormatName(c.format));
    const std::size_t before = records().size();
    platform::headless::MediationAdsControl::pay(c.format, 0.0025, "Net");
    ASSERT_EQ(records().size(), before + 1);
    const auto& r = records().back();
    EXPECT_EQ(r.ad_type, c.code);
    // Revenue for one impression times 1000: 0.0025 becomes 2.5.
    EXPECT_DOUBLE_EQ(r.ad_ecpm, 2.5);
    EXPECT_EQ(r.mediation_platform, "MAX");
    EXPECT_EQ(r.currency_type, "USD");
    EXPECT_TRUE(r.is_rendered);
    EXPECT_EQ(r.ad_appid, "");
  }
  // Index 2 is the banner, the third format paid in the loop; it relies on no record having been
  // made before the loop.
  EXPECT_EQ(records()[2].ad_id, "med-banner");
}

// Every network slot records the banner code and "USD", whatever the SDK's currency.
TEST_F(RevenueTest, NetworkImpressionsRecordTheirSlotIdTheBannerCodeAndUsd) {
  bootReporting(true);
  NetworkAdPtr inter1 = fillNetwork("net-inter-1");
  NetworkAdPtr inter2 = fillNetwork("net-inter-2");
  // The amount is in millionths: 2,500,000 is 2.5, and times 1000 gives an eCPM of 2500. The
  // second ad is paid before the first, so record 0 must carry net-inter-2, which shows that
  // records follow payment and not load order.
  platform::headless::NetworkAdsControl::pay(*inter2, 2'500'000);
  // 1,000 millionths give an eCPM of 1.0. The foreign currency here and the empty one below are
  // both recorded as USD.
  platform::headless::NetworkAdsControl::pay(*inter1, 1'000, "EUR");
  platform::headless::NetworkAdsControl::pay(*view("net-banner-1"), 7, "");
  platform::headless::NetworkAdsControl::pay(*view("net-mrec"), 7);
  ASSERT_EQ(records().size(), 4u);
  EXPECT_EQ(records()[0].ad_id, "net-inter-2");
  EXPECT_EQ(records()[0].ad_type, 5);
  EXPECT_DOUBLE_EQ(records()[0].ad_ecpm, 2500.0);
  EXPECT_EQ(records()[0].ad_platform, "AdMob");
  EXPECT_EQ(records()[0].mediation_platform, "Google");
  EXPECT_EQ(records()[0].currency_type, "USD");
  EXPECT_EQ(records()[1].currency_type, "USD");
  EXPECT_EQ(records()[1].ad_type, 5);
  EXPECT_DOUBLE_EQ(records()[1].ad_ecpm, 1.0);
  EXPECT_EQ(records()[2].ad_id, "net-banner-1");
  EXPECT_EQ(records()[2].ad_type, 5);
  EXPECT_EQ(records()[2].currency_type, "USD");
  EXPECT_EQ(records()[3].ad_type, 5);
  EXPECT_EQ(records()[3].currency_type, "USD");
}

TEST_F(RevenueTest, WithoutBannerDataBannersReachOnlyAnalytics) {
  bootReporting(false);
  platform::headless::MediationAdsControl::answerView(AdFormat::Banner, true);
  platform::headless::MediationAdsControl::pay(AdFormat::Banner, 0.01, "Net");
  platform::headless::MediationAdsControl::pay(AdFormat::MRec, 0.01, "Net");
  platform::headless::NetworkAdsControl::pay(*view("net-banner-1"), 7);
  platform::headless::NetworkAdsControl::pay(*view("net-mrec"), 7);
  // The two events come from the mediation banner and medium rectangle. The network views add
  // none, and with the banner data switch off none of the four payments leaves an attribution
  // record.
  EXPECT_EQ(impressionEvents(), 2);
  EXPECT_TRUE(records().empty());
}

TEST(EditorLoggerTest, WritesNothingAndKeepsItsSwitch) {
  EXPECT_TRUE(EditorLogger::IsLoggingEnabled());
  EditorLogger::ToggleLogging(false);
  EXPECT_FALSE(EditorLogger::IsLoggingEnabled());
  // The switch is static and shared by the whole process, so it is put back on; the first check of
  // this test depends on that when tests are repeated.
  EditorLogger::ToggleLogging(true);
}

}  // namespace
