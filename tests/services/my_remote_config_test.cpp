/*
 * Tests the holder of the remote settings from its network probe to the values it publishes. The
 * steps run in a fixed order: probe, dependency check, defaults, fetch, then reading the keys one
 * by one and copying some to the ad manager and the game manager. Each step waits until the test
 * answers it, so a test can stop or fail the chain at a chosen point. Results are compared as one
 * map of the holder's values and their copies, with fall-back tables laid over the values from
 * before. An early failure publishes nothing, a failed probe applies the offline table, and a
 * failed fetch or an unreadable value applies the failed table.
 */
#include "services/my_remote_config.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/headless/device.h"
#include "platform/headless/log.h"
#include "platform/headless/remote_config.h"
#include "platform/log.h"
#include "platform/remote_config.h"
#include "scenes/remote_keys.h"
#include "services/ads_manager.h"
#include "services/app_updation_check.h"
#include "shell/game_manager.h"
#include "tests/services/remote_fixture.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::answerDefaultsAndFetch;
using testing_support::everyRemoteKey;
using testing_support::Harness;
using testing_support::settle;

namespace {

using Values = std::map<std::string, float>;

// The holder with its keys named as the entry scene names them, a game
// manager and an ad manager; nothing answers the network until told.
class RemoteHolder : public ::testing::Test {
 protected:
  // Both managers sit on one object, so destroying it removes both. The keys and the ad manager
  // are assigned before the first frame, when the holder starts its probe.
  void SetUp() override {
    Object& o = Object::create("GameManager");
    gm = &o.addComponent<GameManager>();
    ads = &o.addComponent<AdsManager>();
    Object& r = Object::create("MyRemoteConfig");
    holder = &r.addComponent<MyRemoteConfig>();
    scenes::nameRemoteKeys(*holder);
    holder->adsData = ads;
  }

  // Every published value and its copies.
  Values values() const {
    const MyRemoteConfig& r = *holder;
    const AdsManager& a = *ads;
    return {
        {"adSwitchRemote", r.adSwitchRemote},
        {"NetworkBannerADSwitch", r.NetworkBannerADSwitch},
        {"NetworkMRECADSwitch", r.NetworkMRECADSwitch},
        {"NetworkInterstitialADSwitch", r.NetworkInterstitialADSwitch},
        {"NetworkAppOpenADSwitch", r.NetworkAppOpenADSwitch},
        {"MediatorBannerADSwitch", r.MediatorBannerADSwitch},
        {"MediatorMRECADSwitch", r.MediatorMRECADSwitch},
        {"MediatorInterstitialADSwitch", r.MediatorInterstitialADSwitch},
        {"MediatorAppOpenADSwitch", r.MediatorAppOpenADSwitch},
        {"showTimerAd", r.showTimerAd},
        {"TimerAd", r.TimerAd},
        {"MissionDeclineAdSwitch", r.MissionDeclineAdSwitch},
        {"MissionPassAdSwitch", r.MissionPassAdSwitch},
        {"OfferAd", r.OfferAd},
        {"showOfferPanelSwitch", r.showOfferPanelSwitch},
        {"showOfferCrossAd", r.showOfferCrossAd},
        {"BannerRivertSwitch", r.BannerRivertSwitch},
        {"AppOpenAfterInterAdSwitch", r.AppOpenAfterInterAdSwitch},
        {"CarEnterAdSwitch", r.CarEnterAdSwitch},
        {"CarExitAdSwitch", r.CarExitAdSwitch},
        {"SceneSwitch", r.SceneSwitch},
        {"HideMissionPopupSwitch", r.HideMissionPopupSwitch},
        {"ads.adSwitchRemote", a.adSwitchRemote},
        {"ads.NetworkBannerADSwitch", a.NetworkBannerADSwitch},
        {"ads.NetworkMRECADSwitch", a.NetworkMRECADSwitch},
        {"ads.NetworkInterstitialADSwitch", a.NetworkInterstitialADSwitch},
        {"ads.NetworkAppOpenADSwitch", a.NetworkAppOpenADSwitch},
        {"ads.MediatorBannerADSwitch", a.MediatorBannerADSwitch},
        {"ads.MediatorMRECADSwitch", a.MediatorMRECADSwitch},
        {"ads.MediatorInterstitialADSwitch", a.MediatorInterstitialADSwitch},
        {"ads.MediatorAppOpenADSwitch", a.MediatorAppOpenADSwitch},
        {"ads.BannerRivert", a.BannerRivert},
        {"ads.AppOpenAfterInter", a.AppOpenAfterInter},
        {"gm.CanShowTimerAd", gm->CanShowTimerAd},
        {"gm.CallTimer", gm->CallTimer},
    };
  }

  // Every switch, holder and copies alike, set to `on`; every interval to 5 s.
  void preset(bool on) {
    // Pointers let one loop set the fields of three objects. A switch missing from this list keeps
    // its default in both runs, so a table that wrongly leaves it alone could go unnoticed.
    MyRemoteConfig& r = *holder;
    for (bool* b : {&r.adSwitchRemote,
                    &r.NetworkBannerADSwitch,
                    &r.NetworkMRECADSwitch,
                    &r.NetworkInterstitialADSwitch,
                    &r.NetworkAppOpenADSwitch,
                    &r.MediatorBannerADSwitch,
                    &r.MediatorMRECADSwitch,
                    &r.MediatorInterstitialADSwitch,
                    &r.MediatorAppOpenADSwitch,
                    &r.showTimerAd,
                    &r.MissionDeclineAdSwitch,
                    &r.MissionPassAdSwitch,
                    &r.showOfferPanelSwitch,
                    &r.showOfferCrossAd,
                    &r.BannerRivertSwitch,
                    &r.AppOpenAfterInterAdSwitch,
                    &r.CarEnterAdSwitch,
                    &r.CarExitAdSwitch,
                    &r.SceneSwitch,
                    &r.HideMissionPopupSwitch,
                    &ads->adSwitchRemote,
                    &ads->NetworkBannerADSwitch,
                    &ads->NetworkMRECADSwitch,
                    &ads->NetworkInterstitialADSwitch,
                    &ads->NetworkAppOpenADSwitch,
                    &ads->MediatorBannerADSwitch,
                    &ads->MediatorMRECADSwitch,
                    &ads->MediatorInterstitialADSwitch,
                    &ads->MediatorAppOpenADSwitch,
                    &ads->BannerRivert,
                    &ads->AppOpenAfterInter,
                    &gm->CanShowTimerAd})
      *b = on;
    // Five occurs in neither fall-back table (38 and 60), so an interval that was written can be
    // told from one left alone.
    r.TimerAd = r.OfferAd = gm->CallTimer = 5;
  }

  // Starts the holder and lets the probe answer.
  void launch() { h.runFrames(3); }
  // Online: the dependency check answers available.
  void online(DependencyStatus status = DependencyStatus::Available) {
    launch();
    // The answer is accepted only if the holder is waiting for it, so this also checks that the
    // probe led to the dependency check. A failed ASSERT leaves only this helper, not the calling
    // test.
    ASSERT_TRUE(platform::headless::RemoteConfigControl::answerDependencyCheck(status));
    settle(h);
  }
  // Online, the server holds `server` and the fetch answers `answer`.
  void fetched(std::map<std::string, std::string> server,
               platform::headless::RemoteConfigControl::FetchAnswer answer = {}) {
    // Filled before anything is answered, so the fetch finds the values in place.
    platform::headless::RemoteConfigControl::setServerValues(std::move(server));
    online();
    answerDefaultsAndFetch(h, answer);
  }

  // Lays `changes` over a copy of `v`. A misspelt name in a table adds an entry that values() does
  // not have, so the comparison fails instead of passing unnoticed.
  static Values with(Values v, const Values& changes) {
    for (const auto& [k, x] : changes) v[k] = x;
    return v;
  }
  static bool logged(Log::Level level, const std::string& text) {
    return platform::headless::LogControl::contains(level, text);
  }

  Harness h;
  GameManager* gm = nullptr;
  AdsManager* ads = nullptr;
  MyRemoteConfig* holder = nullptr;
};

// The fall-back columns; the nine ad switches, BannerRivert and
// AppOpenAfterInter change only the ad manager's copy.
const Values kOffline = {
    {"ads.adSwitchRemote", 0},
    {"ads.NetworkBannerADSwitch", 0},
    {"ads.NetworkMRECADSwitch", 0},
    {"ads.NetworkInterstitialADSwitch", 0},
    {"ads.NetworkAppOpenADSwitch", 0},
    {"ads.MediatorBannerADSwitch", 0},
    {"ads.MediatorMRECADSwitch", 0},
    {"ads.MediatorInterstitialADSwitch", 0},
    {"ads.MediatorAppOpenADSwitch", 0},
    {"ads.BannerRivert", 0},
    {"ads.AppOpenAfterInter", 0},
    {"showTimerAd", 0},
    {"gm.CanShowTimerAd", 0},
    {"TimerAd", 38},
    {"gm.CallTimer", 38},
    {"MissionDeclineAdSwitch", 0},
    {"MissionPassAdSwitch", 0},
    {"OfferAd", 60},
    {"showOfferPanelSwitch", 1},
    {"showOfferCrossAd", 1},
    {"CarEnterAdSwitch", 0},
    {"CarExitAdSwitch", 0},
    {"SceneSwitch", 0},
    {"HideMissionPopupSwitch", 0},
};
// Applied after a failed fetch or a read error. It differs from the offline table in the nine ad
// switches of the ad manager, in MissionPassAdSwitch and in CarEnterAdSwitch, which are on here;
// the intervals are the same.
const Values kFailed = {
    {"ads.adSwitchRemote", 1},
    {"ads.NetworkBannerADSwitch", 1},
    {"ads.NetworkMRECADSwitch", 1},
    {"ads.NetworkInterstitialADSwitch", 1},
    {"ads.NetworkAppOpenADSwitch", 1},
    {"ads.MediatorBannerADSwitch", 1},
    {"ads.MediatorMRECADSwitch", 1},
    {"ads.MediatorInterstitialADSwitch", 1},
    {"ads.MediatorAppOpenADSwitch", 1},
    {"ads.BannerRivert", 0},
    {"ads.AppOpenAfterInter", 0},
    {"showTimerAd", 0},
    {"gm.CanShowTimerAd", 0},
    {"TimerAd", 38},
    {"gm.CallTimer", 38},
    {"MissionDeclineAdSwitch", 0},
    {"MissionPassAdSwitch", 1},
    {"OfferAd", 60},
    {"showOfferPanelSwitch", 1},
    {"showOfferCrossAd", 1},
    {"CarEnterAdSwitch", 1},
    {"CarExitAdSwitch", 0},
    {"SceneSwitch", 0},
    {"HideMissionPopupSwitch", 0},
};

// Probe answers ------------------------------------------------------------------

struct ProbeCase {
  const char* name;
  // Empty means that the request stays open, which leaves the holder to its own time limit.
  std::optional<HttpResult> answer;  // none: no answer
  double offlineAfter;               // seconds; 0: online
};

// Each case runs with every switch preset off, and preset on, so that each
// value the table writes shows.
class RemoteHolderProbe : public RemoteHolder,
                          public ::testing::WithParamInterface<std::tuple<ProbeCase, bool>> {};

// A successful probe changes no value and goes on to the dependency check. Any other result
// applies the offline table and ends the chain there.
TEST_P(RemoteHolderProbe, AnythingButSuccessAppliesTheOfflineTableOnce) {
  const auto& [c, presetOn] = GetParam();
  platform::headless::DeviceControl::setHeadAnswer(c.answer);
  preset(presetOn);
  const Values before = values();
  // Only the timeout case is long enough for this: at 9.9 s nothing may have changed yet. The 0.1
  // s cases have no useful moment before.
  if (c.offlineAfter > 1) {
    h.runFor(c.offlineAfter - 0.1);
    EXPECT_EQ(values(), before) << "too early";
  }
  h.runFor(c.offlineAfter + 0.2);
  if (c.offlineAfter == 0) {
    EXPECT_EQ(values(), before);
    // Accepted because the check is waiting, which is how the online path shows itself without any
    // value being published.
    EXPECT_TRUE(platform::headless::RemoteConfigControl::answerDependencyCheck(
        DependencyStatus::UnavailableOther));
  } else {
    EXPECT_EQ(values(), with(before, kOffline));
    EXPECT_TRUE(logged(Log::Level::Warning, "the remote configuration is skipped"));
    // Refused because the offline path never started a dependency check.
    EXPECT_FALSE(platform::headless::RemoteConfigControl::answerDependencyCheck(
        DependencyStatus::Available));
  }
  // One request in each case: neither a failure nor the timeout leads to another try.
  EXPECT_EQ(platform::headless::DeviceControl::headRequests().size(), 1u);
}

// Five probe answers times two presets give ten tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteHolderProbe,
    ::testing::Combine(
        ::testing::Values(ProbeCase{"Success", HttpResult::Success, 0},
                          ProbeCase{"ConnectionError", HttpResult::ConnectionError, 0.1},
                          ProbeCase{"HttpError", HttpResult::ProtocolError, 0.1},
                          ProbeCase{"ProcessingError", HttpResult::DataProcessingError, 0.1},
                          ProbeCase{"NoAnswerTimesOutAfterTenSeconds", std::nullopt, 10}),
        ::testing::Bool()),
    [](const auto& info) {
      // The preset is part of the name because test names within a suite must be unique, for
      // example HttpError_PresetOn.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_PresetOn" : "_PresetOff");
    });

// Start-up failures ------------------------------------------------------------------

TEST_F(RemoteHolder, DependencyNotAvailableLogsItsStatusAndPublishesNothing) {
  const Values before = values();
  online(DependencyStatus::UnavailableUpdating);
  // Thirty seconds rule out a late retry or a timeout that would apply a table after all.
  h.runFor(30);
  EXPECT_TRUE(logged(Log::Level::Error, "UnavailableUpdating"));
  // Refused because the defaults were never asked for: the chain stopped at the dependency check.
  EXPECT_FALSE(platform::headless::RemoteConfigControl::answerSetDefaults());
  EXPECT_EQ(values(), before);
}

TEST_F(RemoteHolder, SetDefaultsRaisingLogsAndPublishesNothing) {
  const Values before = values();
  // Armed before online(), since the defaults are requested while the dependency answer is being
  // handled.
  platform::headless::RemoteConfigControl::failNextSetDefaults("client not ready");
  online();
  h.runFor(30);
  EXPECT_TRUE(logged(Log::Level::Warning, "RemoteConfig initialization failed: client not ready"));
  // Without defaults no fetch may start, and this failure applies no fall-back table.
  EXPECT_EQ(platform::headless::RemoteConfigControl::pendingFetches(), 0);
  EXPECT_EQ(values(), before);
}

// The dependency check's answer runs on the SDK's worker: it logs, switches
// analytics on and asks for the defaults, and writes no game state.
TEST_F(RemoteHolder, TheWorkerStepOnlyLogsSwitchesAnalyticsOnAndAsksForTheDefaults) {
  // Switched off first, so that finding it on later proves the worker step did it.
  Analytics::setCollectionEnabled(false);
  const Values before = values();
  launch();
  // Answered directly instead of through online(), which would settle the harness and run on past
  // the step under test.
  platform::headless::RemoteConfigControl::answerDependencyCheck(DependencyStatus::Available);
  h.runFrames(1);  // the worker is joined
  EXPECT_EQ(values(), before);
  EXPECT_TRUE(Analytics::collectionEnabled());
  ASSERT_FALSE(platform::headless::LogControl::lines().empty());
  EXPECT_EQ(platform::headless::LogControl::lines().back().text, "App services initialized");
  // The fetch belongs to the next step: it becomes pending only after the defaults are answered
  // and the harness has settled.
  EXPECT_EQ(platform::headless::RemoteConfigControl::pendingFetches(), 0);
  EXPECT_TRUE(platform::headless::RemoteConfigControl::answerSetDefaults());
  settle(h);
  EXPECT_EQ(platform::headless::RemoteConfigControl::pendingFetches(), 1);
  EXPECT_TRUE(logged(Log::Level::Info, "RemoteConfig configured and ready!"));
  EXPECT_TRUE(logged(Log::Level::Info, "Fetching data..."));
}

// Fetch answers ------------------------------------------------------------------------

struct FetchCase {
  const char* name;
  platform::headless::RemoteConfigControl::FetchAnswer answer;
  // The two lines come from different sources: this one reports how the task ended, the next one
  // the status of the fetch itself.
  const char* outcomeLine;
  const char* statusLine;
  enum { Published, Failed, Nothing } expect;
};

class RemoteHolderFetch : public RemoteHolder, public ::testing::WithParamInterface<FetchCase> {};

// The fetch status decides, not the task outcome. A throttled fetch completes as a task and still
// applies the failed table, and a cancelled one reports pending and changes nothing.
TEST_P(RemoteHolderFetch, OwnStatusDecidesWhatIsPublished) {
  const FetchCase& c = GetParam();
  const Values before = values();
  fetched(everyRemoteKey(), c.answer);
  EXPECT_TRUE(logged(Log::Level::Info, c.outcomeLine));
  EXPECT_TRUE(logged(Log::Level::Info, c.statusLine)) << c.statusLine;
  // The expected result of a full publish: the shared server values turn each switch on and set
  // both intervals to 45. TimerAd also reaches the game manager as CallTimer, which makes three
  // entries.
  Values all_on = before;
  for (auto& [k, v] : all_on) v = 1;
  all_on["TimerAd"] = all_on["OfferAd"] = all_on["gm.CallTimer"] = 45;
  switch (c.expect) {
    case FetchCase::Published: EXPECT_EQ(values(), all_on); break;
    case FetchCase::Failed: EXPECT_EQ(values(), with(before, kFailed)); break;
    case FetchCase::Nothing: EXPECT_EQ(values(), before); break;
  }
}

using FA = platform::headless::RemoteConfigControl::FetchAnswer;
// The time in the success line is given only up to the minute, because the seconds depend on how
// many frames were run before.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteHolderFetch,
    ::testing::Values(
        FetchCase{"Success", FA{}, "Fetch completed successfully!",
                  "Remote data loaded (last fetch time 2026-01-01T00:00:", FetchCase::Published},
        FetchCase{"Faulted",
                  FA{TaskOutcome::Faulted, FetchStatus::Failure, FetchFailureReason::Error, 0},
                  "Fetch encountered an error.", "RemoteConfig Fetch failed.", FetchCase::Failed},
        FetchCase{
            "Throttled",
            FA{TaskOutcome::Completed, FetchStatus::Failure, FetchFailureReason::Throttled, 60},
            "Fetch completed successfully!", "RemoteConfig Fetch failed.", FetchCase::Failed},
        FetchCase{"Canceled", FA{TaskOutcome::Canceled, FetchStatus::Pending, {}, 0},
                  "Fetch canceled.", "Latest Fetch call still pending.", FetchCase::Nothing},
        FetchCase{"Pending", FA{TaskOutcome::Completed, FetchStatus::Pending, {}, 0},
                  "Fetch completed successfully!", "Latest Fetch call still pending.",
                  FetchCase::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

// Publishing -----------------------------------------------------------------------------

TEST_F(RemoteHolder, AMissingSwitchReadsFalseAndPublishingGoesOn) {
  auto server = everyRemoteKey();
  // A switch that is absent reads as false without an error, and the keys read after it are still
  // published. This differs from an absent interval, which stops the publishing.
  server.erase("car_exit_ad");
  fetched(server);
  EXPECT_FALSE(holder->CarExitAdSwitch);
  EXPECT_TRUE(holder->SceneSwitch);
  EXPECT_TRUE(holder->HideMissionPopupSwitch);
  EXPECT_FALSE(logged(Log::Level::Warning, "Error fetching remote config value"));
}

TEST_F(RemoteHolder, WholeSecondsArePublishedAsFloatsToHolderAndGameManager) {
  auto server = everyRemoteKey();
  // Two different numbers, so that a mix-up of the keys would show: 45 belongs to the timer and
  // its copy in the game manager, 75 to the offer.
  server["timer_ad_seconds"] = "45";
  server["car_offer_seconds"] = "75";
  fetched(server);
  EXPECT_EQ(holder->TimerAd, 45.0f);
  EXPECT_EQ(gm->CallTimer, 45.0f);
  EXPECT_TRUE(gm->CanShowTimerAd);
  EXPECT_EQ(holder->OfferAd, 75.0f);
}

TEST_F(RemoteHolder, AMissingIntervalAfterTheTimerSwitchAppliesTheFailedTable) {
  auto server = everyRemoteKey();
  // Three switches are sent as off to tell the two sides apart: the holder keeps these zeros,
  // while the failed table sets the ad manager's copies to 1.
  for (const char* ad : {"ads_enabled", "network_banner_ads", "mediation_app_open_ads"})
    server[ad] = "false";
  // This key is read after the nine ad switches, so those are already in the holder when the error
  // occurs.
  server.erase("timer_ad_seconds");
  const Values before = values();
  fetched(server);
  EXPECT_TRUE(logged(Log::Level::Warning,
                     "Error fetching remote config value: no value under 'timer_ad_seconds'"));
  // Only the six switches sent as true are raised; the three sent as false stay at their starting
  // 0. The switches read after the interval keep their old value unless the failed table sets
  // them.
  Values read = before;  // the holder's ad switches keep what was read
  for (const char* name :
       {"NetworkMRECADSwitch", "NetworkInterstitialADSwitch", "NetworkAppOpenADSwitch",
        "MediatorBannerADSwitch", "MediatorMRECADSwitch", "MediatorInterstitialADSwitch"})
    read[name] = 1;
  EXPECT_EQ(values(), with(read, kFailed));
}

TEST_F(RemoteHolder, AReadErrorAfterTheEighthValueKeepsTheHoldersReadCopies) {
  auto server = everyRemoteKey();
  // A text that is present but not a bool is an error, unlike a missing switch. It is the ninth
  // value read, so eight are already in the holder.
  server["mediation_app_open_ads"] = "maybe";
  const Values before = values();
  fetched(server);
  EXPECT_TRUE(logged(Log::Level::Warning,
                     "Error fetching remote config value: 'maybe' under "
                     "'mediation_app_open_ads' is not a bool"));
  // MediatorAppOpenADSwitch is left out because its own read failed, so the holder still has the
  // earlier value while the ad manager's copy becomes 1 through the table.
  Values read = before;
  for (const char* name :
       {"adSwitchRemote", "NetworkBannerADSwitch", "NetworkMRECADSwitch",
        "NetworkInterstitialADSwitch", "NetworkAppOpenADSwitch", "MediatorBannerADSwitch",
        "MediatorMRECADSwitch", "MediatorInterstitialADSwitch"})
    read[name] = 1;
  EXPECT_EQ(values(), with(read, kFailed));
}

// An interval the game cannot count down is a value the holder cannot read.
struct IntervalCase {
  const char* name;
  const char* key;
  const char* value;
};

class UnusableInterval : public RemoteHolder, public ::testing::WithParamInterface<IntervalCase> {};

// The range is 1 to 86400 seconds, both ends included. A value outside it is refused as a whole,
// not brought to the nearest end, and the warning names value and key.
TEST_P(UnusableInterval, IsAReadErrorNamingTheKeyAndTheFailedTableApplies) {
  const IntervalCase& c = GetParam();
  auto server = everyRemoteKey();
  server[c.key] = c.value;
  fetched(server);
  EXPECT_TRUE(logged(Log::Level::Warning, std::string("Error fetching remote config value: ") +
                                              c.value + " under '" + c.key +
                                              "' is not an interval of 1 to 86400 seconds"));
  const Values now = values();
  // Only the entries of the table are compared, because what else the holder has read by then
  // depends on which of the two intervals is bad.
  for (const auto& [name, value] : kFailed) EXPECT_EQ(now.at(name), value) << name;
  EXPECT_FALSE(holder->HideMissionPopupSwitch);  // publishing stopped at the error
}

// The cases sit around the limits: 0 is one below the lowest value and 86401 one above the
// highest, with -5 for the sign.
INSTANTIATE_TEST_SUITE_P(Intervals, UnusableInterval,
                         ::testing::Values(IntervalCase{"TimerZero", "timer_ad_seconds", "0"},
                                           IntervalCase{"OfferZero", "car_offer_seconds", "0"},
                                           IntervalCase{"OfferNegative", "car_offer_seconds", "-5"},
                                           IntervalCase{"TimerBeyondADay", "timer_ad_seconds",
                                                        "86401"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteHolder, IntervalsOfOneSecondAndOfADayAreUsed) {
  auto server = everyRemoteKey();
  // The two ends themselves have to be accepted, one for each interval key.
  server["timer_ad_seconds"] = "1";
  server["car_offer_seconds"] = "86400";
  fetched(server);
  EXPECT_EQ(holder->TimerAd, 1.0f);
  EXPECT_EQ(holder->OfferAd, 86400.0f);
  EXPECT_FALSE(logged(Log::Level::Warning, "Error fetching remote config value"));
}

TEST_F(RemoteHolder, WithoutAnAdManagerOrGameManagerTheirCopiesAreSkippedWithOneWarningEach) {
  // Cleared before the object is destroyed, so the holder keeps no pointer to the ad manager.
  // After the next line `gm` and `ads` must not be used either, which rules out values() in this
  // test.
  holder->adsData = nullptr;
  destroy(gm->object());
  h.runFrames(1);
  platform::headless::DeviceControl::setHeadAnswer(HttpResult::ConnectionError);
  h.runFor(1);
  // The offline table still reaches the holder's own fields: a missing receiver skips only its
  // copies.
  EXPECT_EQ(holder->OfferAd, 60.0f);
  int warnings = 0;
  // Counts the lines that begin with the prefix; rfind() with position 0 looks at the start of the
  // text only, and each comparison adds 0 or 1.
  for (const auto& l : platform::headless::LogControl::lines())
    warnings += l.text.rfind("MyRemoteConfig: no ", 0) == 0;
  EXPECT_EQ(warnings, 2);
}

TEST_F(RemoteHolder, ASecondHolderRemovesItselfAndTheFirstKeepsItsValues) {
  // The first holder is fully published before the second appears, so a reset of its values would
  // show.
  fetched(everyRemoteKey());
  Object& second = Object::create("MyRemoteConfig");
  second.addComponent<MyRemoteConfig>();
  h.runFrames(2);
  EXPECT_EQ(findObjectIncludingInactive("MyRemoteConfig"), &holder->object());
  // The shared pointer has to stay with the first holder, even though the second one ran after it.
  EXPECT_EQ(MyRemoteConfig::Instance.get(), holder);
  EXPECT_TRUE(holder->SceneSwitch);
  EXPECT_EQ(platform::headless::DeviceControl::headRequests().size(),
            1u);  // the second never probed
}

// With the update check fetching too, the client's status reads pending while
// its fetch runs; the holder goes by its own fetch.
TEST_F(RemoteHolder, PublishesWhileTheUpdateChecksFetchIsStillPending) {
  Object::create("UpdateCheck").addComponent<appUpdationCheck>();
  platform::headless::RemoteConfigControl::setServerValues(everyRemoteKey());
  h.runFrames(1);
  // At this point the holder has not passed its dependency check, so the only request for defaults
  // that can be waiting is the update check's.
  platform::headless::RemoteConfigControl::answerSetDefaults();  // the update check's
  settle(h);
  ASSERT_EQ(platform::headless::RemoteConfigControl::pendingFetches(), 1);
  online();
  // Index 1 picks the holder's fetch and leaves the update check's at index 0 open, which keeps
  // the client's overall status pending.
  answerDefaultsAndFetch(h, {}, 1);  // the holder's fetch, the second one
  // Confirms the condition under test: a holder that went by this shared status would publish
  // nothing here.
  EXPECT_EQ(RemoteConfig::info().status, FetchStatus::Pending);
  EXPECT_TRUE(holder->SceneSwitch);
  EXPECT_EQ(gm->CallTimer, 45.0f);
}

}  // namespace
