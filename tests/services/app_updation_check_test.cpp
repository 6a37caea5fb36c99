/*
 * Drives the update check through a miniature game of two scenes, with device, remote
 * configuration, log and store page faked by the headless platform. A test sets the device state,
 * calls launch() to load the entry scene, and then usually answers the fetch with fetched(). The
 * outcome is read from the dialog, from ReadyForNextScene and from the recorded scene loads. The
 * order matters: the scene builder reads withTimer while the scene loads, and a fetch can be
 * answered only after the launched check has asked for it. Time moves only when a test runs frames
 * or seconds on the harness.
 */
#include "services/app_updation_check.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/headless/device.h"
#include "platform/headless/log.h"
#include "platform/headless/remote_config.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/remote_config.h"
#include "platform/ui.h"
#include "scenes/remote_keys.h"
#include "shell/game_initializer.h"
#include "tests/services/remote_fixture.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::answerDefaultsAndFetch;
using testing_support::Harness;
using testing_support::settle;

namespace {

constexpr const char* kStoreLink = "market://details?id=com.zorvat.rudezagame";

// The entry scene's update check with its dialog (and, when asked, the
// start-up timer); build index 1 is the next scene.
class UpdateCheck : public ::testing::Test {
 protected:
  // The scenes are only registered here. The builders run at load time, so a test can still change
  // withTimer between construction and launch().
  UpdateCheck() {
    scenes_.add("Entry", 0, [this] {
      if (withTimer) Object::create("GameInitializer").addComponent<GameInitializer>();
      Object& o = Object::create("UpdateCheck");
      // The object stays inactive until its keys, link and dialog are assigned; activating it
      // earlier would let the check start with unset fields.
      o.setActive(false);
      auto& c = o.addComponent<appUpdationCheck>();
      c.versionCheckConfigKey = scenes::kUpdateCheckKey.name;
      c.liveVersionKey = scenes::kLiveVersionKey.name;
      c.gameLink = kStoreLink;
      Object& dialog = Object::create("UpdateDialog", &o);
      dialog.setActive(false);
      Object::create("UpdateButton", &dialog).addComponent<Button>().addListener([&c] {
        c.applicationLink();
      });
      c.updateDialogueBox = dialog;
      o.setActive(true);
    });
    scenes_.add("Next", 1, [] { Object::create("Next"); });
  }

  void launch() {
    // Connected before the first load so that the entry scene is recorded too: loads[0] is Entry,
    // a size of 1 means nobody has left it, and loads[1] is the first move onward.
    h.app().onSceneLoaded.connect([this](const std::string& name, int) {
      loads.push_back({name, h.app().time.unscaledTime});
    });
    h.app().loadSceneNow(0);
    h.runFrames(1);
  }
  // The server holds the check switch and, when given, the live version.
  void fetched(const char* checkOn, std::optional<std::string> live,
               platform::headless::RemoteConfigControl::FetchAnswer answer = {}) {
    // The switch is sent as text, as the server would hold it. An empty `live` leaves its key out
    // altogether, which is a different case from an unreadable version.
    std::map<std::string, std::string> server{{scenes::kUpdateCheckKey.name, checkOn}};
    if (live) server[scenes::kLiveVersionKey.name] = *live;
    platform::headless::RemoteConfigControl::setServerValues(server);
    answerDefaultsAndFetch(h, answer);
  }
  appUpdationCheck& check() {
    return *findObjectIncludingInactive("UpdateCheck")->getComponent<appUpdationCheck>();
  }
  // The search has to include inactive objects, because the dialog starts hidden and would
  // otherwise not be found before it is shown.
  bool dialogShown() { return findObjectIncludingInactive("UpdateDialog")->activeInHierarchy(); }

  // One finished scene load, stamped with unscaled time since the harness started.
  struct Load {
    std::string scene;
    double at;
  };
  bool withTimer = false;
  // Declared before the harness, which takes its address: members are built in this order and
  // destroyed in reverse, so the registry outlives its user.
  SceneRegistry scenes_;
  Harness h{&scenes_};
  std::vector<Load> loads;
};

struct VersionCase {
  const char* name;
  const char* checkOn;
  const char* installed;
  std::optional<std::string> live;
  bool dialog;
  const char* logged;  // a warning, or "" for none
};

class UpdateCheckVersions : public UpdateCheck,
                            public ::testing::WithParamInterface<VersionCase> {};

// Dialog and readiness exclude each other: an older version holds the player in the entry scene,
// and every other case lets the game go on. Versions that cannot be read, or a missing live
// version, count as up to date and leave a warning.
TEST_P(UpdateCheckVersions, OlderInstalledShowsTheDialogElseReady) {
  const VersionCase& c = GetParam();
  platform::headless::DeviceControl::setAppVersion(c.installed);
  launch();
  fetched(c.checkOn, c.live);
  EXPECT_EQ(dialogShown(), c.dialog);
  EXPECT_EQ(check().ReadyForNextScene, !c.dialog);
  if (*c.logged)
    EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, c.logged));
  else
    EXPECT_FALSE(platform::headless::LogControl::contains(Log::Level::Warning, "Update check"));
  // Four seconds exceed the three-second wait before leaving, so a ready check has reached Next by
  // now and a blocked one is still in Entry.
  h.runFor(4);
  EXPECT_EQ(SceneManager::activeSceneName(), c.dialog ? "Entry" : "Next");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheckVersions,
    ::testing::Values(VersionCase{"Older", "true", "1.4", "1.5", true, ""},
                      VersionCase{"Same", "true", "1.5", "1.5", false, ""},
                      VersionCase{"TenIsNewerThanNine", "true", "1.10", "1.9", false, ""},
                      VersionCase{"NineIsOlderThanTen", "true", "1.9", "1.10", true, ""},
                      VersionCase{"ThreePartsOlder", "true", "1.2.3", "1.3", true, ""},
                      VersionCase{"ThreePartsNewer", "true", "1.2.3", "1.2", false, ""},
                      VersionCase{"LiveNotAVersion", "true", "1.0", "abc", false,
                                  "are not dot-separated whole numbers"},
                      VersionCase{"InstalledNotAVersion", "true", "1.0-beta", "2.0", false,
                                  "are not dot-separated whole numbers"},
                      VersionCase{"LiveMissing", "true", "1.0", std::nullopt, false,
                                  "no live version under 'live_version'"},
                      VersionCase{"CheckOff", "false", "1.0", "9.0", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// fetched() always sends the switch, so the server is filled by hand here. The live version 9.0 is
// present to show that the missing switch alone keeps the dialog away.
TEST_F(UpdateCheck, ACheckSwitchMissingFromTheServerReadsOff) {
  launch();
  platform::headless::RemoteConfigControl::setServerValues({{scenes::kLiveVersionKey.name, "9.0"}});
  answerDefaultsAndFetch(h);
  EXPECT_TRUE(check().ReadyForNextScene);
  EXPECT_FALSE(dialogShown());
}

struct FailedFetchCase {
  const char* name;
  platform::headless::RemoteConfigControl::FetchAnswer answer;
  const char* line;
};

class UpdateCheckFailedFetch : public UpdateCheck,
                               public ::testing::WithParamInterface<FailedFetchCase> {};

// The switch is sent as off, which after a successful fetch would make the check ready at once.
// Staying unready therefore comes from the fetch answer alone.
TEST_P(UpdateCheckFailedFetch, LogsAndNeverGetsReady) {
  launch();
  // These two seconds show up in the throttled case: the headless clock starts at
  // 2026-01-01T00:00:00, so 2 s plus the 3600 s of throttling gives the expected 01:00:02.
  h.runFor(2);
  fetched("false", "1.0", GetParam().answer);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info, GetParam().line))
      << GetParam().line;
  // Far beyond the three-second wait, so a delayed departure would be caught; the one recorded
  // load is the entry scene itself.
  h.runFor(20);
  EXPECT_FALSE(check().ReadyForNextScene);
  EXPECT_EQ(loads.size(), 1u);
}

using FA = platform::headless::RemoteConfigControl::FetchAnswer;
// Task outcome and fetch status are separate: the throttled and pending fetches both complete as
// tasks, and only their status keeps the check from becoming ready.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheckFailedFetch,
    ::testing::Values(
        FailedFetchCase{
            "Throttled",
            FA{TaskOutcome::Completed, FetchStatus::Failure, FetchFailureReason::Throttled, 3600},
            "Fetch throttled until 2026-01-01T01:00:02."},
        FailedFetchCase{
            "Error", FA{TaskOutcome::Faulted, FetchStatus::Failure, FetchFailureReason::Error, 0},
            "Fetch failed for unknown reason"},
        FailedFetchCase{"Pending", FA{TaskOutcome::Completed, FetchStatus::Pending, {}, 0},
                        "Latest Fetch call still pending."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateCheck, LeavesForBuildIndexOneThreeGameSecondsAfterReadyOnce) {
  launch();
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Info, "Internet connection available."));
  // A second passes before the fetch so that the two possible starting points differ: a wait
  // counted from launch would end about 2 s after `ready`, not 3.
  h.runFor(1);
  fetched("false", std::nullopt);
  const double ready = h.app().time.unscaledTime;
  EXPECT_TRUE(platform::headless::LogControl::contains(
      Log::Level::Info, "Remote data loaded and ready (last fetch time "));
  // Ten seconds leave room for a second departure, so exactly two loads also proves that the check
  // leaves once.
  h.runFor(10);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].scene, "Next");
  EXPECT_NEAR(loads[1].at - ready, 3, 0.1);
  EXPECT_TRUE(check().staticOneTime);  // the check came along and stays done
  EXPECT_TRUE(GameInitializer::EntrySceneLeft);
}

TEST_F(UpdateCheck, AfterTheStartUpTimerLeftItLoadsNothingButIsMarkedDone) {
  // Has to be set before launch(), since the scene builder reads it while loading.
  withTimer = true;
  launch();
  h.runFor(11);
  ASSERT_EQ(loads.size(), 2u);  // the timer's
  // With the switch off this answer would normally start the departure. Here the scene has already
  // been left, so the check marks itself done without becoming ready or loading again.
  fetched("false", std::nullopt);
  h.runFor(5);
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_TRUE(check().staticOneTime);
  EXPECT_FALSE(check().ReadyForNextScene);
}

TEST_F(UpdateCheck, OfflineAtLaunchLeavesAfterThreeSecondsAndFetchesWhenTheNetworkComesBack) {
  platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
  platform::headless::DeviceControl::setAppVersion("1.4");
  launch();
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info,
                                                       "No internet connection, waiting..."));
  // Being offline counts as ready straight away, so the three seconds run from launch and the load
  // time can be compared with 3 directly.
  EXPECT_TRUE(check().ReadyForNextScene);
  h.runFor(20);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NEAR(loads[1].at, 3, 0.1);
  EXPECT_EQ(platform::headless::RemoteConfigControl::pendingFetches(), 0);

  // The check has survived the scene change and is still waiting for a connection. The five
  // seconds give it time to notice the network and start the fetch that is answered next; 1.4
  // against 1.5 then opens the dialog.
  platform::headless::DeviceControl::setInternetReachability(
      NetworkReachability::ReachableViaCarrierDataNetwork);
  h.runFor(5);
  fetched("true", "1.5");
  EXPECT_TRUE(dialogShown());  // over the later scene
  EXPECT_EQ(SceneManager::activeSceneName(), "Next");
  EXPECT_EQ(loads.size(), 2u);
}

TEST_F(UpdateCheck, TheDialogButtonOpensTheStorePage) {
  platform::headless::DeviceControl::setAppVersion("1.0");
  launch();
  fetched("true", "2.0");
  // The click goes through the button's listener to applicationLink(), so it covers the wiring as
  // well as the link. The button can be found by the plain search because the dialog is now
  // active.
  ASSERT_TRUE(platform::headless::click(*findObject("UpdateButton")->getComponent<Button>()));
  EXPECT_EQ(platform::headless::DeviceControl::openedUrls(), std::vector<std::string>{kStoreLink});
  EXPECT_TRUE(dialogShown());  // never hidden
}

}  // namespace
