/*
 * Drives the two loading screens, the start-up timer and the percentage counter through an app
 * stepped frame by frame, and checks the ads asked for, the time taken and the scene reached.
 * SetUp only registers scene builders; each one runs when its scene loads and reads the fixture's
 * fields then. A test therefore sets those fields first, calls boot() for a new app with a game
 * manager and recording ads, and then loads or passes through a loading scene. Tests that boot
 * more than once drop the old app with h.reset() between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "scenes/loading_screen_ui.h"
#include "services/my_remote_config.h"
#include "shell/game_initializer.h"
#include "shell/game_manager.h"
#include "shell/loading_percent.h"
#include "shell/loadingscreen.h"
#include "tests/support/harness.h"
#include "tests/support/recording_ads.h"

using namespace platform;
using Quillbrook::loadingscreen;
using testing_support::Harness;
using testing_support::RecordingAds;

namespace {

// A boot scene with a game manager and a recording ad manager, the two loading
// screens as the game builds them, and bare scenes around them.
class LoadingScreenTest : public ::testing::Test {
 protected:
  // The numbers are build indexes. GamePlay and CareerMode must keep 3 and 4, because the
  // interstitial after a drive depends on the index of the scene that was left.
  void SetUp() override {
    scenes.add("Boot", 0, [this] {
      Object& o = Object::create("GameManager");
      auto& gm = o.addComponent<GameManager>();
      gm.nextSceneName = "MainMenu";
      auto& fake = o.addComponent<RecordingAds>();
      gm.Ads = &fake;
      ads = fake;
      if (withRemote) {
        auto& remote = o.addComponent<MyRemoteConfig>();
        MyRemoteConfig::Instance = remote;
        remote.SceneSwitch = sceneSwitch;
      }
      if (withInitializer) Object::create("GameInitializer").addComponent<GameInitializer>();
    });
    scenes.add("LaunchLoading", 1, [this] { loadingScreen(launchDelay); });
    scenes.add("MainMenu", 2, [] { Object::create("Menu"); });
    scenes.add("GamePlay", 3, [] { Object::create("World"); });
    scenes.add("CareerMode", 4, [] { Object::create("Career"); });
    scenes.add("ModeSelection", 5, [] { Object::create("Modes"); });
    scenes.add("Loading", 7, [this] { loadingScreen(loadingDelay); });
  }

  // Shared by both loading scenes. It runs inside the scene builder, so the replaced list and the
  // removed image are in place before the screen wakes.
  void loadingScreen(float delay) {
    scenes::buildLoadingScreen(delay);
    auto* screen = findObject("LoadingCanvas")->getComponent<loadingscreen>();
    if (backgrounds) screen->BGs = *backgrounds;
    if (withoutBackground) screen->BG.reset();
  }

  void boot() {
    h = std::make_unique<Harness>(&scenes);
    h->app().loadSceneNow("Boot");
    h->runFrames(1);
  }
  // Leaves `from` the way a menu does (previous index, then LoadScene) and
  // runs the first frame of "Loading".
  void passThroughLoading(const std::string& from, const std::string& to) {
    // PreviousScene is read after this load, so it holds the index of `from`. Of the two frames
    // below, the first carries out the requested switch and the second is the first one the bar
    // counts.
    h->app().loadSceneNow(from);
    gm().PreviousScene = SceneManager::activeSceneBuildIndex();
    gm().LoadScene(to);
    h->runFrames(2);
    ASSERT_EQ(SceneManager::activeSceneName(), "Loading");
  }
  // The limit is real time, so a changed time scale cannot stretch the wait. The default of 30 s
  // leaves room for the 20 s launch screen.
  bool runUntilScene(const std::string& name, double limit = 30) {
    return h->runUntil([&] { return SceneManager::activeSceneName() == name; }, limit);
  }
  // Both accessors dereference a static instance, so call gm() only after boot() and screen() only
  // while a loading scene is up.
  GameManager& gm() { return *GameManager::Instance; }
  loadingscreen& screen() { return *loadingscreen::instance; }
  double now() { return h->app().time.unscaledTime; }

  // Must stay declared before h: the app is given a pointer to this registry, and members are
  // destroyed in reverse order, so the app goes first.
  SceneRegistry scenes;
  // The delays are read at each load and may change between passes. The flags used by the Boot
  // builder count only if set before boot().
  float launchDelay = 20;
  float loadingDelay = 4;
  bool withRemote = false;
  bool sceneSwitch = false;
  bool withInitializer = false;
  bool withoutBackground = false;
  // Null keeps the list the screen was built with; an empty vector replaces it with no backgrounds
  // at all.
  std::unique_ptr<std::vector<std::string>> backgrounds;
  Ref<RecordingAds> ads;
  std::unique_ptr<Harness> h;
};

// The ask comes in the first step that reaches 12 s, also when that step is
// the bar's last; a bar that fills well before 12 s never asks. Frames of
// 0.017 s step over 12 s (11.985, then 12.002) rather than landing on it.
TEST_F(LoadingScreenTest, LaunchScreenAsksForTheAppOpenAdOnceAtTwelveSeconds) {
  struct Case {
    float delay;
    bool asks;
  };
  constexpr float kFrame = 0.017f;
  // With a delay of 11.99 the bar is still short at 11.985 s, so the step to 12.002 s both fills
  // it and passes the ask.
  for (const Case c : {Case{20, true}, Case{12, true}, Case{11.99f, true}, Case{10, false}}) {
    SCOPED_TRACE(c.delay);
    launchDelay = c.delay;
    boot();
    h->app().loadSceneNow("LaunchLoading");
    const double entered = now();
    double askedAt = -1;
    ASSERT_TRUE(h->runUntil(
        [&] {
          // Sampled before the scene check, so an ask made in the last step before the switch is
          // timed too.
          if (askedAt < 0 && ads->count("app-open") == 1) askedAt = now();
          return SceneManager::activeSceneName() == "MainMenu";
        },
        c.delay + 1, kFrame));
    // Gives a late or second ask time to show up. The 10 s bar ends near 10.013 s, so these 5 s
    // carry that case past the 12 s mark.
    h->runFor(5);
    EXPECT_EQ(ads->calls,
              c.asks ? std::vector<std::string>{"app-open"} : std::vector<std::string>{});
    if (c.asks) {
      EXPECT_GE(askedAt - entered, 12 - 1e-3);
      EXPECT_LT(askedAt - entered, 12 + kFrame);
    }
    // Ends this app before the next boot(). Assigning over h would build the new app while the old
    // one is still alive.
    h.reset();
  }
}

TEST_F(LoadingScreenTest, LoadingShowsAnInterstitialOnlyAfterBuildIndexThreeOrFour) {
  const std::vector<std::string> from = {"MainMenu", "GamePlay", "CareerMode", "ModeSelection"};
  for (const auto& scene : from) {
    SCOPED_TRACE(scene);
    boot();
    passThroughLoading(scene, "MainMenu");
    const bool afterDrive = scene == "GamePlay" || scene == "CareerMode";
    // Whole lists are compared, so the interstitial must also come before the medium rectangle.
    const std::vector<std::string> atStart = afterDrive
                                                 ? std::vector<std::string>{"interstitial", "mrec"}
                                                 : std::vector<std::string>{"mrec"};
    EXPECT_EQ(ads->calls, atStart);
    // Drops the opening calls so that the next comparison sees only what the end of the bar asks
    // for.
    ads->calls.clear();
    ASSERT_TRUE(runUntilScene("MainMenu"));
    // The top banners take over from the medium rectangle at the end.
    EXPECT_EQ(ads->calls, std::vector<std::string>{"banner"});
    h.reset();
  }
}

TEST_F(LoadingScreenTest, LaunchScreenShowsNoInterstitialOrBanners) {
  launchDelay = 10;
  boot();
  // Index 3 brings an interstitial in "Loading", so an empty list shows that the launch screen
  // ignores it. The 10 s delay keeps the app-open ad out as well.
  gm().PreviousScene = 3;
  h->app().loadSceneNow("LaunchLoading");
  ASSERT_TRUE(runUntilScene("MainMenu"));
  EXPECT_TRUE(ads->calls.empty());
}

// A slow motion set in the frame the player left (a mission failing as Restart
// is tapped) must not make the bar crawl for minutes.
TEST_F(LoadingScreenTest, TheBarFillsAtNormalSpeedWhateverTheSceneLeftSet) {
  for (float left : {0.0f, 0.05f}) {
    SCOPED_TRACE(left);
    boot();
    h->app().loadSceneNow("GamePlay");
    gm().LoadScene("MainMenu");
    // Set after LoadScene, so the odd scale is in force when the switch happens.
    Time::setTimeScale(left);
    h->runFrames(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "Loading");
    // Allows 5 s for a 4 s bar. Counted in scaled time, 0.05 would need 80 s and 0 would never
    // finish.
    EXPECT_TRUE(runUntilScene("MainMenu", loadingDelay + 1));
    EXPECT_EQ(Time::timeScale(), 1);
    h.reset();
  }
}

TEST_F(LoadingScreenTest, SceneSwitchSendsEveryPassToGamePlay) {
  struct Case {
    const char* name;
    bool remote, on;
    const char* ends;
  };
  for (const Case c : {Case{"no switch holder", false, false, "ModeSelection"},
                       Case{"switch off", true, false, "ModeSelection"},
                       Case{"switch on", true, true, "GamePlay"}}) {
    SCOPED_TRACE(c.name);
    withRemote = c.remote;
    sceneSwitch = c.on;
    boot();
    passThroughLoading("MainMenu", "ModeSelection");
    // Waits for any other scene rather than the expected one, so a wrong destination is reported
    // by name below instead of as a timeout.
    ASSERT_TRUE(h->runUntil([&] { return SceneManager::activeSceneName() != "Loading"; }, 10));
    EXPECT_EQ(SceneManager::activeSceneName(), c.ends);

    // The launch screen takes its destination from nextSceneName, so it is pointed at the same
    // scene as the pass above.
    gm().nextSceneName = "ModeSelection";
    h->app().loadSceneNow("LaunchLoading");
    ASSERT_TRUE(
        h->runUntil([&] { return SceneManager::activeSceneName() != "LaunchLoading"; }, 25));
    EXPECT_EQ(SceneManager::activeSceneName(), c.ends);
    h.reset();
  }
}

TEST_F(LoadingScreenTest, PercentageIsRoundedWhileTheBarFillsSmoothly) {
  loadingDelay = 10;
  boot();
  passThroughLoading("MainMenu", "ModeSelection");
  Text& bar = *screen().loadingBar;
  Image& fill = *screen().loadingFill;
  // With a 10 s bar this brings the count to 0.5 s, which is 5%. One more frame makes about 5.17%:
  // the text still rounds to 5% while the fill has moved on.
  h->runFor(0.5 - 1.0 / 60);  // the first frame in "Loading" already counted
  EXPECT_EQ(bar.text(), "5%");
  EXPECT_NEAR(fill.fillAmount(), 0.05f, 1e-4);
  h->runFrames(1);
  EXPECT_EQ(bar.text(), "5%");
  EXPECT_GT(fill.fillAmount(), 0.05f);
  ASSERT_TRUE(runUntilScene("ModeSelection", 11));
}

TEST_F(LoadingScreenTest, BackgroundsTakeTurnsAcrossLoads) {
  boot();
  std::vector<std::string> shown;
  // Three backgrounds and four passes, so the last one wraps to the first. Each pass builds a new
  // screen, so the turn has to outlive the screen.
  for (int i = 0; i < 4; ++i) {
    passThroughLoading("MainMenu", "MainMenu");
    EXPECT_TRUE(screen().BG->object().activeInHierarchy());
    shown.push_back(screen().BG->sprite);
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"LoadingBG0", "LoadingBG1", "LoadingBG2", "LoadingBG0"}));
}

TEST_F(LoadingScreenTest, AScreenWithoutABackgroundImageStillTakesItsTurn) {
  boot();
  passThroughLoading("MainMenu", "MainMenu");
  withoutBackground = true;
  passThroughLoading("MainMenu", "MainMenu");
  withoutBackground = false;
  passThroughLoading("MainMenu", "MainMenu");
  // The pass without an image used up LoadingBG1; had it not counted, this one would show
  // LoadingBG1.
  EXPECT_EQ(screen().BG->sprite, "LoadingBG2");
}

TEST_F(LoadingScreenTest, TooFewBackgroundsWarnAndShowWhatThereIs) {
  for (auto list : {std::vector<std::string>{"Only0", "Only1"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(list.size());
    backgrounds = std::make_unique<std::vector<std::string>>(list);
    boot();
    // Four passes run past the end of either list, so the choice must stay within what exists.
    for (int i = 0; i < 4; ++i) {
      passThroughLoading("MainMenu", "MainMenu");
      EXPECT_TRUE(screen().BG->object().activeInHierarchy());
      if (!list.empty()) {
        EXPECT_NE(std::find(list.begin(), list.end(), screen().BG->sprite), list.end());
      }
    }
    // Each Harness clears the log when built, so a warning from the previous list cannot satisfy
    // this check.
    EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "backgrounds"));
    h.reset();
  }
}

TEST_F(LoadingScreenTest, StartUpTimerLoadsTheLaunchScreenAfterTenSeconds) {
  withInitializer = true;
  boot();
  // boot() has already run one frame, which is taken off to get the moment the scene started.
  const double booted = now() - 1.0 / 60;
  ASSERT_TRUE(h->runUntil([] { return GameInitializer::EntrySceneLeft; }, 11));
  EXPECT_NEAR(now() - booted, 10, 0.02);
  EXPECT_EQ(SceneManager::activeSceneName(), "Boot");  // asynchronous: a frame later
  ASSERT_TRUE(runUntilScene("LaunchLoading", 0.1));
}

TEST_F(LoadingScreenTest, StartUpTimerGoesWithItsScene) {
  withInitializer = true;
  boot();
  h->runFor(5);
  h->app().loadSceneNow("MainMenu");
  // Takes the total to 15 s, past the 10 s mark, with the timer's scene gone since 5 s.
  h->runFor(10);
  EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
  EXPECT_FALSE(GameInitializer::EntrySceneLeft);
}

TEST_F(LoadingScreenTest, StartUpTimerLeavesTheEntrySceneOnlyOnce) {
  withInitializer = true;
  boot();
  h->runFor(5);
  // With the flag already set, the timer must pass its 10 s mark without loading anything, so Boot
  // is still active at 15 s.
  GameInitializer::EntrySceneLeft = true;  // the update check asked first
  h->runFor(10);
  EXPECT_EQ(SceneManager::activeSceneName(), "Boot");
}

TEST(LoadingPercent, CountsToOneHundredAndStops) {
  SceneRegistry scenes;
  // Filled by the builder through a reference capture, so the test can reach the component once
  // the scene has loaded.
  Ref<LoadingPercent> percent;
  scenes.add("Menu", 0, [&] {
    Object& o = Object::create("Percent");
    auto& p = o.addComponent<LoadingPercent>();
    p.percentageText = Object::create("percentageText", &o).addComponent<Text>();
    p.progressBarImage = Object::create("progressBarImage", &o).addComponent<Image>();
    percent = p;
  });
  Harness h(&scenes);
  h.app().loadSceneNow("Menu");
  h.runFor(2.5);
  EXPECT_EQ(percent->percentageText->text(), "50%");
  EXPECT_NEAR(percent->progressBarImage->fillAmount(), 0.5f, 1e-4);
  // Half at 2.5 s means full at 5 s; this brings the total to 5.1 s, just past the end.
  h.runFor(2.6);
  EXPECT_EQ(percent->percentageText->text(), "100%");
  EXPECT_EQ(percent->progressBarImage->fillAmount(), 1);
  // The text and fill would look the same if the clock ran on, so the stored time itself is
  // checked for having stopped.
  const float stoppedAt = percent->currentTime;
  h.runFor(1);
  EXPECT_EQ(percent->currentTime, stoppedAt);
}

}  // namespace
