// A binding puts its own SDK behind a façade: the game's calls reach it and
// the headless stand-in records none of them; clearing it brings the
// stand-in back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/device.h"
#include "platform/headless/ads.h"
#include "platform/headless/analytics.h"
#include "platform/headless/attribution.h"
#include "platform/headless/device.h"
#include "platform/headless/remote_config.h"
#include "platform/headless/review.h"
#include "platform/remote_config.h"
#include "platform/review.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace {

using namespace platform;

// One log shared by the fakes of a test, so calls to different SDKs can be compared as a single
// ordered list. The fakes hold it by reference, so it has to outlive them.
struct Calls {
  std::vector<std::string> made;
};

// Logs an event's name and its number of parameters, not their values. Collection always reads as
// off, even after it was switched on, so a test can tell that the answer came from here.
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
  // Reports completion before returning, so the caller sees the result without running a frame.
  // The callback is called without a check, so a test that uses this fake has to supply one.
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
  // The result is resolved before it is returned, so its value can be read at once. The id 7
  // should turn up again in the launch entry.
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

// Queries return fixed answers and leave no entry, while setters and actions are logged. That
// keeps the expected log down to the calls that change something or leave the game.
struct FakeDevice : DeviceBackend {
  explicit FakeDevice(Calls& c) : calls(c) {}
  int systemMemorySize() override { return 512; }
  const std::string& appVersion() override { return version; }
  const std::string& packageId() override { return version; }
  int targetFrameRate() override { return 30; }
  void setTargetFrameRate(int fps) override { calls.made.push_back("fps " + std::to_string(fps)); }
  int sleepTimeout() override { return 0; }
  void setSleepTimeout(int t) override { calls.made.push_back("sleep " + std::to_string(t)); }
  NetworkReachability internetReachability() override { return NetworkReachability::NotReachable; }
  Async<HttpResult> sendHeadRequest(const std::string& url) override {
    calls.made.push_back("head " + url);
    return {};
  }
  void openURL(const std::string& url) override { calls.made.push_back("open " + url); }
  void quit() override { calls.made.push_back("quit"); }
  void openWifiSettings() override { calls.made.push_back("wifi"); }
  bool backKeyDown() override { return true; }
  bool pointerWentDown() override { return true; }
  bool pointerWentUp() override { return true; }
  float pointerAxisX() override { return 2; }
  Calls& calls;
  // A member because two getters return a reference to it; a local string would be gone by the
  // time the caller read it.
  std::string version = "9.9";
};

// Requests are logged and left unanswered; getValue and info reply at once and are not logged.
struct FakeRemote : RemoteConfigBackend {
  explicit FakeRemote(Calls& c) : calls(c) {}
  Async<DependencyStatus> checkAndFixDependencies() override {
    return done<DependencyStatus>("check");
  }
  Async<Done> setDefaults(std::map<std::string, std::string> d) override {
    return done<Done>("defaults " + std::to_string(d.size()));
  }
  // The cast keeps the entry short: std::to_string on a double would give "fetch 0.000000" instead
  // of "fetch 0".
  Async<FetchResult> fetch(double age) override {
    return done<FetchResult>("fetch " + std::to_string(static_cast<int>(age)));
  }
  Async<bool> activate() override { return done<bool>("activate"); }
  ConfigValue getValue(const std::string& key) override { return {key, "7"}; }
  FetchInfo info() override { return {FetchStatus::Pending}; }
  // Logs the request and returns an Async that this fake never resolves. T appears only in the
  // return type, so callers have to name it.
  template <class T>
  Async<T> done(std::string what) {
    calls.made.push_back(std::move(what));
    return {};
  }
  Calls& calls;
};

// Holds the harness and the call log for the tests that swap backends in and out.
class SdkBackends : public ::testing::Test {
 protected:
  // Backends are set through static functions and would stay in place after the test. They are
  // cleared here, while calls_ still exists, because the fakes refer to it. GoogleTest runs this
  // even when an assertion ended the test early.
  void TearDown() override {
    Analytics::setBackend(nullptr);
    Attribution::setBackend(nullptr);
    ReviewManager::setBackend(nullptr);
    Device::setBackend(nullptr);
    RemoteConfig::setBackend(nullptr);
    setAdsBackend(nullptr);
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
  // The lambda writes to a local by reference, which works because the fake calls it during init.
  Attribution::init("key", {false, [&](const std::string& c) { code = c; }, nullptr}, {});
  Attribution::AdImpression impression;
  impression.ad_id = "unit";
  Attribution::recordAdImpression(impression);
  ReviewManager review;
  EXPECT_EQ(review.RequestReviewFlow().value().id, 7);
  review.LaunchReviewFlow({7});

  // The collectionEnabled query is missing from the list because the fake does not log it.
  EXPECT_EQ(calls_.made,
            (std::vector<std::string>{"event Kelvor_Start 1", "collect on", "preInit key",
                                      "init key", "impression unit", "request", "launch 7"}));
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
  // Still the seven entries from before, so nothing reached the fakes after they were cleared.
  EXPECT_EQ(calls_.made.size(), 7u);
}

TEST_F(SdkBackends, TheDeviceAnswersFromTheBindingsBackend) {
  Device::setBackend(std::make_shared<FakeDevice>(calls_));
  EXPECT_EQ(Device::systemMemorySize(), 512);
  EXPECT_EQ(Device::appVersion(), "9.9");
  EXPECT_EQ(Device::targetFrameRate(), 30);
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_TRUE(Device::backKeyDown());
  EXPECT_TRUE(Device::pointerWentDown() && Device::pointerWentUp());
  EXPECT_EQ(Device::pointerAxisX(), 2);
  Device::setTargetFrameRate(60);
  Device::setSleepTimeout(Device::kNeverSleep);
  Device::sendHeadRequest("https://example.org");
  Device::openURL("market://details");
  Device::openWifiSettings();
  Device::quit();
  // Only the six actions appear. The sleep entry shows that kNeverSleep reaches a backend as -1.
  EXPECT_EQ(calls_.made, (std::vector<std::string>{"fps 60", "sleep -1", "head https://example.org",
                                                   "open market://details", "wifi", "quit"}));
  EXPECT_TRUE(headless::DeviceControl::headRequests().empty());
  EXPECT_TRUE(headless::DeviceControl::openedUrls().empty());
  EXPECT_FALSE(headless::DeviceControl::quitRequested());

  Device::setBackend(nullptr);
  EXPECT_EQ(Device::systemMemorySize(), 4096);
  Device::openURL("market://details");
  // One entry, from the call just made; the earlier openURL went to the fake alone.
  EXPECT_EQ(headless::DeviceControl::openedUrls().size(), 1u);
}

}  // namespace

namespace {

// The results of the four requests are dropped, since the fake does not resolve them; the test
// looks only at where the calls went.
TEST_F(SdkBackends, TheRemoteConfigurationComesFromTheBindingsClient) {
  RemoteConfig::setBackend(std::make_shared<FakeRemote>(calls_));
  RemoteConfig::checkAndFixDependencies();
  RemoteConfig::setDefaults({{"a", "1"}, {"b", "2"}});
  RemoteConfig::fetch(0);
  RemoteConfig::activate();
  // The fake gives "7" for every key, so this also checks that the text is read as a number.
  EXPECT_EQ(RemoteConfig::getValue("ads").asLong(), 7);
  EXPECT_EQ(RemoteConfig::info().status, FetchStatus::Pending);
  EXPECT_EQ(calls_.made, (std::vector<std::string>{"check", "defaults 2", "fetch 0", "activate"}));
  EXPECT_FALSE(headless::RemoteConfigControl::answerDependencyCheck(DependencyStatus::Available));

  RemoteConfig::setBackend(nullptr);
  RemoteConfig::checkAndFixDependencies();
  EXPECT_TRUE(headless::RemoteConfigControl::answerDependencyCheck(DependencyStatus::Available));
}

}  // namespace

namespace {

// One backend serves network ads, banners, consent, mediation and plugin calls, so all of them
// share one ordered log. Queries return constants and are not logged, except the two on-screen
// queries, which follow adUp.
struct FakeAds : AdsBackend {
  explicit FakeAds(Calls& c) : calls(c) {}
  void note(std::string what) { calls.made.push_back(std::move(what)); }
  // Logs first and then calls done before returning, so the caller's flag is set as soon as
  // initialize returns.
  void initializeNetwork(std::function<void()> done) override {
    note("network init");
    done();
  }
  void setRaiseAdEventsOnMainThread(bool) override { note("main thread"); }
  // Delivers the ad during the call, with no error. The ad is built as an Interstitial whatever
  // format was asked for, and it carries the requested unit, which the later show and destroy
  // entries print.
  void loadNetworkAd(AdFormat, const std::string& unit, const AdRequest&,
                     NetworkAds::LoadCallback onLoaded) override {
    note("network load " + unit);
    onLoaded(std::make_shared<NetworkAd>(1, AdFormat::Interstitial, unit, 0), std::nullopt);
  }
  // The reward callback is ignored, so no reward arrives through this fake.
  void showNetworkAd(NetworkAd& ad, std::function<void(const AdReward&)>) override {
    note("network show " + ad.unitId());
  }
  void destroyNetworkAd(NetworkAd& ad) override { note("network destroy " + ad.unitId()); }
  bool networkAdOnScreen(const NetworkAd&) override { return adUp; }
  NetworkBannerViewPtr createBannerView(const std::string& unit, AdSize size,
                                        NetworkAdPosition position) override {
    note("banner " + unit);
    return std::make_shared<NetworkBannerView>(unit, size, position);
  }
  void loadBanner(NetworkBannerView&, const AdRequest&) override { note("banner load"); }
  void showBanner(NetworkBannerView&) override { note("banner show"); }
  void hideBanner(NetworkBannerView&) override { note("banner hide"); }
  void setBannerPosition(NetworkBannerView&, NetworkAdPosition) override { note("banner at"); }
  void destroyBanner(NetworkBannerView&) override { note("banner destroy"); }
  // The callback is never called, which is why the test can pass nullptr for it.
  void updateConsent(const ConsentRequestParameters&, ConsentInformation::UpdateCallback) override {
    note("consent update");
  }
  ConsentStatus consentStatus() override { return ConsentStatus::Required; }
  bool isConsentFormAvailable() override { return true; }
  void loadConsentForm(ConsentForm::LoadCallback) override { note("form load"); }
  void showConsentForm(ConsentForm&, ConsentForm::DismissCallback) override { note("form show"); }
  void initializeMediation() override { note("mediation init"); }
  bool hasUserConsent() override { return true; }
  bool isReady(AdFormat, const std::string&) override { return true; }
  void loadMediationAd(AdFormat, const std::string& unit) override { note("load " + unit); }
  // Logs the unit and the placement; the last argument is dropped.
  void showMediationAd(AdFormat, const std::string& unit, const std::string& placement,
                       const std::string&) override {
    note("show " + unit + " " + placement);
  }
  void createView(AdFormat, const std::string& unit, MediationAdPosition) override {
    note("view " + unit);
  }
  void setViewPlacement(AdFormat, const std::string&, const std::string& p) override {
    note("view placement " + p);
  }
  void showView(AdFormat, const std::string&) override { note("view show"); }
  void hideView(AdFormat, const std::string&) override { note("view hide"); }
  void callStatic(const std::string& cls, const std::string& method) override {
    note(cls + "." + method);
  }
  bool fullScreenAdOnScreen() override { return adUp; }
  Calls& calls;
  // Set by the test to pretend that a full-screen ad is up; it answers for a single network ad and
  // for the screen as a whole.
  bool adUp = false;
};

TEST_F(SdkBackends, BothAdSdksAndTheFullScreenRuleComeFromTheBindingsSdks) {
  // The test keeps its own pointer so it can change adUp after handing the backend over.
  auto ads = std::make_shared<FakeAds>(calls_);
  setAdsBackend(ads);
  bool initialized = false;
  NetworkAds::initialize([&] { initialized = true; });
  NetworkAdPtr loaded;
  NetworkAds::load(AdFormat::Interstitial, "net-unit", {},
                   [&](NetworkAdPtr ad, std::optional<AdError>) { loaded = ad; });
  // An ASSERT, because the next lines dereference the ad.
  ASSERT_TRUE(loaded);
  loaded->show();
  ads->adUp = true;
  EXPECT_TRUE(loaded->onScreen());
  ads->adUp = false;
  loaded->destroy();
  loaded->destroy();  // the SDK hears of it once
  EXPECT_TRUE(loaded->destroyed());
  NetworkBannerViewPtr banner =
      NetworkAds::createBannerView("banner-unit", AdSize::Banner(), NetworkAdPosition::Top);
  banner->loadAd({});
  banner->hide();
  banner->destroy();
  ConsentInformation::update({}, nullptr);
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Required);
  MediationAds::initialize();
  EXPECT_TRUE(MediationAds::hasUserConsent() && MediationAds::isReady(AdFormat::Rewarded, "u"));
  MediationAds::load(AdFormat::Rewarded, "med-unit");
  MediationAds::show(AdFormat::Rewarded, "med-unit", "shop");
  MediationAds::createView(AdFormat::Banner, "view-unit", MediationAdPosition::TopCenter);
  MediationAds::showView(AdFormat::Banner, "view-unit");
  PluginClass("Plugin").callStatic("start");
  EXPECT_TRUE(initialized);
  // The exact comparison also proves the single destroy: a second "network destroy" entry would
  // make it fail.
  EXPECT_EQ(calls_.made,
            (std::vector<std::string>{
                "network init", "network load net-unit", "network show net-unit",
                "network destroy net-unit", "banner banner-unit", "banner load", "banner hide",
                "banner destroy", "consent update", "mediation init", "load med-unit",
                "show med-unit shop", "view view-unit", "view show", "Plugin.start"}));
  EXPECT_TRUE(headless::AdJournal::calls().empty());

  // Taps are refused while the binding's SDK has a full-screen ad up.
  Object& o = Object::create("Button");
  o.addComponent<Canvas>();
  Button& button = o.addComponent<Button>();
  EXPECT_TRUE(button.tappable());
  ads->adUp = true;
  // The result of tappable() works as a yes or no and also carries the reason for a refusal, so
  // the test can check that the ad is what blocks the tap.
  EXPECT_EQ(button.tappable().refusal, TapRefusal::AdOnScreen);

  setAdsBackend(nullptr);
  EXPECT_TRUE(button.tappable());
  MediationAds::initialize();
  EXPECT_EQ(headless::AdJournal::calls().size(), 1u);
}

}  // namespace
