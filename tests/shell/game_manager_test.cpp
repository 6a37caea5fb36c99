/*
 * Checks the game manager's start-up grants, scene changes, ad requests and the countdown that
 * leads to an interstitial in GamePlay. SetUp only registers scenes; boot then makes a harness and
 * loads Boot, whose builder creates the manager and, if withAds is set, a RecordingAds that keeps
 * the name of each request. From there the manager lives on through the other scenes, reached
 * through its static Instance. Countdown tests enter GamePlay, run frames and read RemainingTime,
 * the ad text or the number of interstitials requested.
 */
#include "shell/game_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/level_manager.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/headless/analytics.h"
#include "platform/headless/device.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "tests/support/harness.h"
#include "tests/support/recording_ads.h"

using namespace platform;
using testing_support::Harness;
using testing_support::RecordingAds;
using Zorvat::RudezaGame::LevelManager;

namespace {

// A boot scene holding only the game manager (and, if asked, a recording ad
// manager on its object), plus bare scenes to move between.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes.add("Boot", 0, [this] {
      Object& o = Object::create("GameManager");
      Object& panel = Object::create("LoadingAdPanel", &o);
      // The text sits under this inactive panel, so it counts as shown only once the panel is
      // switched on.
      panel.setActive(false);
      auto& text = Object::create("LoadingAdText", &panel).addComponent<Text>();
      auto& gm = o.addComponent<GameManager>();
      gm.nextSceneName = "MainMenu";
      gm.LoadingAdText = text;
      if (withAds) {
        auto& fake = o.addComponent<RecordingAds>();
        // The manager gets the recorder through the AdRequests interface, while ads keeps the
        // concrete type so that tests can read its calls.
        gm.Ads = Ref<AdRequests>(&fake);
        ads = fake;
      }
    });
    scenes.add("MainMenu", 2, [] { Object::create("Menu"); });
    scenes.add("GamePlay", 3, [this] {
      Object::create("World");
      // Runs while the scene is being built, so a test must set the hook before it loads GamePlay.
      if (inGamePlay) inGamePlay();
    });
    scenes.add("Loading", 7, [] { Object::create("LoadingScreen"); });
  }

  // A test that passes its own store can fill it beforehand and inspect it afterwards. Tests that
  // boot repeatedly reset h first, because the assignment would otherwise construct the new
  // harness while the old one is still alive.
  void boot(std::shared_ptr<PrefsStore> store = nullptr) {
    h = std::make_unique<Harness>(&scenes, 1, std::move(store));
    h->app().loadSceneNow("Boot");
    h->runFrames(1);
  }
  GameManager& gm() { return *GameManager::Instance; }
  Text& adText() { return *gm().LoadingAdText; }
  bool adTextShown() { return adText().object().activeInHierarchy(); }
  // Unscaled time, so measured intervals do not depend on the time scale.
  double now() { return h->app().time.unscaledTime; }
  int interstitials() { return ads ? ads->count("interstitial") : 0; }

  SceneRegistry scenes;
  bool withAds = true;
  std::function<void()> inGamePlay;
  Ref<RecordingAds> ads;
  // Declared last and so destroyed first, while the scene registry it points to still exists.
  std::unique_ptr<Harness> h;
};

TEST_F(GameManagerTest, FirstLaunchGrantsCoinsOnceAndEveryStartSetsTheDevice) {
  struct Case {
    const char* name;
    std::function<void(PrefsStore&)> stored;
    int bucks;
  };
  // The marker alone decides: with it even 0 coins stay 0, without it even 999 become 150.
  const std::vector<Case> cases = {
      {"fresh store", [](PrefsStore&) {}, 150},
      {"later launch with an empty wallet",
       [](PrefsStore& s) {
         s.setInt("FisrtLaunch", 100);
         s.setInt("Bucks", 0);
       },
       0},
      {"later launch",
       [](PrefsStore& s) {
         s.setInt("FisrtLaunch", 100);
         s.setInt("Bucks", 420);
       },
       420},
      {"coins without the marker are replaced", [](PrefsStore& s) { s.setInt("Bucks", 999); }, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = PrefsStore::memory();
    c.stored(*store);
    // The marker and the coins are written together: a kill never keeps the
    // marker without the coins.
    bool together = true;
    // Connected before boot so that it sees the start-up writes. Each notification must find both
    // keys in their final state; if nothing is written, the flag simply stays true.
    store->onChange.connect([&](const std::string&) {
      together = together && store->hasKey("FisrtLaunch") && store->getInt("Bucks") == c.bucks;
    });
    boot(store);
    EXPECT_TRUE(together);
    EXPECT_EQ(store->getInt("Bucks"), c.bucks);
    EXPECT_EQ(store->getInt("FisrtLaunch"), 100);
    EXPECT_EQ(Device::targetFrameRate(), 60);
    EXPECT_EQ(Device::sleepTimeout(), Device::kNeverSleep);
    h.reset();
  }
}

TEST_F(GameManagerTest, LogEventSendsTheNameAsGiven) {
  boot();
  GameManager::LogEvent("Kelvor_Test");
  ASSERT_EQ(platform::headless::AnalyticsControl::count("Kelvor_Test"), 1);
  EXPECT_TRUE(platform::headless::AnalyticsControl::events().back().params.empty());
}

TEST_F(GameManagerTest, LoadSceneAlwaysPassesThroughLoading) {
  boot();
  h->app().loadSceneNow("MainMenu");
  // MainMenu is already active, so even a request for the current scene goes to Loading first,
  // with the target waiting in nextSceneName.
  gm().LoadScene("MainMenu");
  h->runFrames(1);
  EXPECT_EQ(SceneManager::activeSceneName(), "Loading");
  EXPECT_EQ(gm().nextSceneName, "MainMenu");
}

// Each pass-through with the request it should make of the ad manager.
struct PassThrough {
  const char* name;
  void (GameManager::*call)();
  const char* request;
};
// HideMediumBanner expects a banner request: the medium banner is hidden by asking for the
// ordinary one.
const PassThrough kPassThroughs[] = {
    {"ShowInterstetial", &GameManager::ShowInterstetial, "interstitial"},
    {"ShowMediumBanner", &GameManager::ShowMediumBanner, "mrec"},
    {"ShowTopBanners", &GameManager::ShowTopBanners, "banner"},
    {"HideMediumBanner", &GameManager::HideMediumBanner, "banner"},
    {"ShowAppOpen", &GameManager::ShowAppOpen, "app-open"},
};

TEST_F(GameManagerTest, PassThroughsReachTheAdManagerUnlessAdsAreRemoved) {
  for (const auto& p : kPassThroughs) {
    SCOPED_TRACE(p.name);
    boot();
    (gm().*p.call)();
    // Comparing the whole list also rules out a second, unwanted request.
    EXPECT_EQ(ads->calls, std::vector<std::string>{p.request});

    ads->calls.clear();
    // Set after boot, so the manager has to look at the flag on each call and not just at start.
    Prefs::setInt("RemoveAds", 1);
    (gm().*p.call)();
    EXPECT_TRUE(ads->calls.empty());
    h.reset();
  }
}

TEST_F(GameManagerTest, OnlyTheInterstitialNeedsTheNetwork) {
  boot();
  platform::headless::DeviceControl::setInternetReachability(NetworkReachability::NotReachable);
  for (const auto& p : kPassThroughs) (gm().*p.call)();
  // Five calls leave four requests. The two banners come from ShowTopBanners and HideMediumBanner.
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"mrec", "banner", "banner", "app-open"}));
}

TEST_F(GameManagerTest, PassThroughsWithoutAnAdManagerDoNothing) {
  withAds = false;
  boot();
  // Both counts are taken after boot, so whatever start-up logged or sent does not matter.
  const size_t logged = platform::headless::LogControl::lines().size();
  const size_t events = platform::headless::AnalyticsControl::events().size();
  for (const auto& p : kPassThroughs) (gm().*p.call)();
  EXPECT_EQ(platform::headless::LogControl::lines().size(), logged);
  EXPECT_EQ(platform::headless::AnalyticsControl::events().size(), events);
  EXPECT_FALSE(gm().onetimeShowInter);
  // Nothing was kept for later: an ad manager attached now hears only what
  // comes after it.
  auto& late = gm().object().addComponent<RecordingAds>();
  gm().Ads = Ref<AdRequests>(&late);
  gm().ShowMediumBanner();
  EXPECT_EQ(late.calls, std::vector<std::string>{"mrec"});
}

// A frame length that keeps the countdown off whole seconds, so the first
// shown number is the truncated one and never exactly 5.
constexpr float kOddFrame = 0.017f;

TEST_F(GameManagerTest, CountdownShowsFourToZeroThenAsksEveryCallTimer) {
  boot();
  h->app().loadSceneNow("GamePlay");
  const double entered = now();
  std::vector<std::string> shown;
  double firstAd = -1;
  // Two rounds of 38 s end at about 76 s; the 80 s bound ends the loop if an ad never comes.
  while (interstitials() < 2 && now() - entered < 80) {
    h->runFrames(1, kOddFrame);
    // Records a text only when it differs from the last one, so each number appears once however
    // many frames it stays up, and stops at the first ad.
    if (firstAd < 0 && adTextShown() && (shown.empty() || shown.back() != adText().text()))
      shown.push_back(adText().text());
    if (interstitials() == 1 && firstAd < 0) {
      firstAd = now();
      // The frame that asks for the ad has already hidden the text and raised the flag.
      EXPECT_FALSE(adTextShown());
      EXPECT_TRUE(gm().onetimeShowInter);
    }
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Showing Ad in 4", "Showing Ad in 3", "Showing Ad in 2",
                                      "Showing Ad in 1", "Showing Ad in 0"}));
  EXPECT_NEAR(firstAd - entered, 38, kOddFrame);
  ASSERT_EQ(interstitials(), 2);
  // The second wait is again the full 38 s, measured from the first request.
  EXPECT_NEAR(now() - firstAd, 38, kOddFrame);
}

TEST_F(GameManagerTest, CountdownRunsOnGameTime) {
  struct Case {
    float timeScale;
    float expected;  // after 10 s of real time from 38
  };
  // Ten real seconds at scale 0.05 are 0.5 s of game time, so 38 falls to 37.5; at scale 0 nothing
  // is taken off.
  for (const Case c : {Case{0, 38}, Case{0.05f, 37.5f}, Case{1, 28}}) {
    SCOPED_TRACE(c.timeScale);
    boot();
    h->app().loadSceneNow("GamePlay");
    Time::setTimeScale(c.timeScale);
    h->runFor(10);
    EXPECT_NEAR(gm().RemainingTime, c.expected, 0.02);
    h.reset();
  }
}

TEST_F(GameManagerTest, OneFrameOutsideGamePlayStartsTheCountdownAgain) {
  boot();
  h->app().loadSceneNow("GamePlay");
  h->runFor(20);
  h->app().loadSceneNow("MainMenu");
  h->runFrames(1);
  h->app().loadSceneNow("GamePlay");
  const double back = now();
  ASSERT_TRUE(h->runUntil([&] { return interstitials() == 1; }, 60));
  // After 20 s only 18 were left. Waiting a full 38 from the return shows that the single frame in
  // MainMenu discarded that progress.
  EXPECT_NEAR(now() - back, 38, 0.02);
}

TEST_F(GameManagerTest, SwitchedOffTimerStaysAtCallTimer) {
  boot();
  gm().CanShowTimerAd = false;
  gm().CallTimer = 20;
  h->app().loadSceneNow("GamePlay");
  // Long enough for three rounds of 20 s, had the timer been running.
  h->runFor(60);
  EXPECT_EQ(gm().RemainingTime, 20);
  EXPECT_FALSE(adTextShown());
  EXPECT_EQ(interstitials(), 0);
}

TEST_F(GameManagerTest, WithAdsRemovedTheCountdownStillShowsAndRestarts) {
  boot();
  Prefs::setInt("RemoveAds", 1);
  h->app().loadSceneNow("GamePlay");
  bool textSeen = false;
  // The condition never holds, so this runs the full 40 s and serves only to sample the text along
  // the way.
  h->runUntil(
      [&] {
        textSeen = textSeen || adTextShown();
        return false;
      },
      40);
  EXPECT_TRUE(textSeen);
  EXPECT_NEAR(gm().RemainingTime, 36, 0.05);  // 38 restarted 2 s ago
  EXPECT_TRUE(ads->calls.empty());
}

// A popup holds the countdown by itself. A cutscene holds it only together with a popup, the
// objective panel or the ad loading flag, and neither of those last two holds it alone.
TEST_F(GameManagerTest, CountdownHoldsOverPopupsAndTheBusyCutscene) {
  struct Case {
    const char* name;
    bool popup, onetime, objective, cutscene, held;
  };
  const Case cases[] = {
      {"nothing up", false, false, false, false, false},
      {"popup", true, false, false, false, true},
      {"ad loading panel alone", false, true, false, false, false},
      {"objective panel alone", false, false, true, false, false},
      {"cutscene alone", false, false, false, true, false},
      {"cutscene with objective panel", false, false, true, true, true},
      {"cutscene with ad loading panel", false, true, false, true, true},
      {"cutscene with popup", true, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    inGamePlay = [&c] {
      Object& hub = Object::create("LevelManager");
      auto& level = hub.addComponent<LevelManager>();
      // The manager finds the level through this static, so it has to point at the level built for
      // the current case.
      LevelManager::instance = level;
      level.PopupOn = c.popup;
      Object& objective = Object::create("GameObjectivePanel");
      objective.setActive(c.objective);
      level.GameObjectivePanel = objective;
      Object& cutscene = Object::create("Cutscene");
      cutscene.setActive(c.cutscene);
      level.Cutscene = cutscene;
    };
    boot();
    h->app().loadSceneNow("GamePlay");
    gm().onetimeShowInter = c.onetime;
    h->runFor(1);
    // One second of running takes 38 to 37; a held countdown stays at 38.
    EXPECT_NEAR(gm().RemainingTime, c.held ? 38 : 37, 0.02);
    h.reset();
  }
}

TEST_F(GameManagerTest, APopupOverTheShownCountdownHidesAndFreezesIt) {
  Ref<LevelManager> level;
  inGamePlay = [&level] {
    level = Object::create("LevelManager").addComponent<LevelManager>();
    LevelManager::instance = level;
  };
  boot();
  h->app().loadSceneNow("GamePlay");
  // The text comes up with just under 5 s left, about 33 s in, well inside the 40 s limit.
  ASSERT_TRUE(h->runUntil([&] { return adTextShown(); }, 40, kOddFrame));
  h->runFor(2, kOddFrame);
  level->PopupOn = true;
  h->runFrames(1, kOddFrame);
  // Read after the frame in which the popup took effect, so the exact comparison below allows no
  // further change at all.
  const float held = gm().RemainingTime;
  EXPECT_FALSE(adTextShown());
  h->runFor(10, kOddFrame);
  EXPECT_EQ(gm().RemainingTime, held);
  EXPECT_FALSE(adTextShown());
  EXPECT_EQ(interstitials(), 0);

  level->PopupOn = false;
  h->runFrames(1, kOddFrame);
  EXPECT_TRUE(adTextShown());
  // Just under 3 s were left when the popup came, so one more frame of 0.017 s still truncates to
  // 2.
  EXPECT_EQ(adText().text(), "Showing Ad in " + std::to_string(static_cast<int>(held)));
  // A limit of held plus 0.1 s proves that the countdown goes on from where it stopped; a restart
  // would need 38 s.
  ASSERT_TRUE(h->runUntil([&] { return interstitials() == 1; }, held + 0.1, kOddFrame));
}

}  // namespace
