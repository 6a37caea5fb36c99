/*
 * Plays two sequences of the open world through to their end: the one that follows a fall into
 * water, and the intro cutscene. The water runs use the game's own scenes to follow the path from
 * panel to loading screen to a fresh world, and a fixture scene to show that a second dip starts
 * nothing new. The cutscene runs keep one in-memory store for the whole of a test, so opening the
 * scene twice acts as two launches of the app.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/player_car.h"
#include "gameplay/touch_input_button.h"
#include "platform/audio.h"
#include "platform/headless/ui.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/gameplay_refills.h"
#include "scenes/registry.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "tests/gameplay/open_world_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/recording_ads.h"

namespace gameplay_tests {
namespace {

using Zorvat::RudezaGame::GamePlaySoundManager;

// The game's own scenes, with the persistent services made by hand so that a
// run can start straight in the open world.
class WastedSequence : public ::testing::TestWithParam<std::tuple<std::string, bool>> {
 protected:
  // The harness comes before any object and the scene last, so that GameManager and the sounds
  // already exist when the scene's components start.
  void open(const std::string& scene) {
    h_ = std::make_unique<testing_support::Harness>(&scenes::registry());
    Object& o = Object::create("GameManager");
    auto& gm = o.addComponent<GameManager>();
    gm.CanShowTimerAd = false;
    auto& fake = o.addComponent<testing_support::RecordingAds>();
    gm.Ads = Ref<AdRequests>(&fake);
    instantiate(Template{[]() -> Object& {
      Object& s = Object::create("Sounds");
      auto source = [&](const char* name) {
        return Ref<AudioSource>(&Object::create(name, &s).addComponent<AudioSource>());
      };
      auto& sounds = s.addComponent<GamePlaySoundManager>();
      sounds.MainMenuBG = source("MainMenuBG");
      sounds.PlayerMusic = source("PlayerMusic");
      sounds.PlayerAmbience = source("PlayerAmbience");
      sounds.buttonClick = source("buttonClick");
      return s;
    }});
    ASSERT_TRUE(h_->app().loadSceneNow(scene));
    h_->runFrames(1);
  }

  // Reads the static pointer at each call, so after the reload the checks see the new scene's
  // manager and not the one that went with the old scene.
  LevelManager& lm() { return *LevelManager::instance; }
  GamePlaySoundManager& sounds() { return *GamePlaySoundManager::instance; }
  static Object& named(const std::string& name) { return *findObjectIncludingInactive(name); }
  static bool shown(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

  // A car of the world: career mode parks no garage car.
  void getIntoParkedCar() {
    Object& parked = named("ParkedCar4");
    // Two metres beside the car is near enough for the get-in button to be offered, and the frames
    // that follow let the game notice it.
    lm().Corvin->transform().setPosition(parked.transform().position() + Vec3{2, 0, 0});
    h_->runFrames(2);
    // As a player: the visit's objective panel closed, the intro waited out.
    if (shown(lm().GameObjectivePanel)) {
      ASSERT_TRUE(platform::headless::click(*named("onGameObjectiveClose").getComponent<Button>()));
    }
    Button& getIn = *named("GetinBtn").getComponent<Button>();
    // Finding the button is not enough: it may not be usable yet, so the run waits, for at most 10
    // s, until a tap would count.
    ASSERT_TRUE(h_->runUntil([&] { return static_cast<bool>(getIn.tappable()); }, 10));
    ASSERT_TRUE(platform::headless::click(getIn));
    h_->runFrames(1);
    ASSERT_TRUE(lm().activeCar);
  }

  std::unique_ptr<testing_support::Harness> h_;
};

TEST_P(WastedSequence, WaterReloadsTheOpenWorldThroughTheLoadingScreen) {
  const auto& [scene, inCar] = GetParam();
  open(scene);
  // Taken now because activeScene changes with the reload; it is compared with PreviousScene once
  // Loading is up.
  const int leftIndex = h_->app().activeScene.buildIndex;
  if (inCar) getIntoParkedCar();
  if (inCar) {
    // Held so that the isPressing check below proves a release; without a press it would pass by
    // itself.
    ASSERT_TRUE(platform::headless::pointerDown(named("Throttle")));
  }

  // The two runs differ in what moves, which panel shows and which camera takes the effects; most
  // of the checks are common to both.
  Object& mover = inCar ? lm().activeCar->object() : *lm().Corvin;
  const Ref<Object> panel = inCar ? lm().WastedPanelCar : lm().WastedPanelPlayer;
  const Ref<Object> camera = inCar ? lm().WastedCameraCar : lm().WastedCameraPlayer;
  mover.transform().setPosition(named("Water").transform().position());
  h_->runFrames(3);

  EXPECT_TRUE(shown(panel));
  EXPECT_TRUE(camera->getComponent<UnderwaterEffect>()->enabled());
  EXPECT_TRUE(camera->getComponent<ColorClampEffect>()->enabled());
  for (const auto& b : lm().DriveBtns) EXPECT_FALSE(b->isPressing);
  // The movers are stopped in different ways: the car loses its engine and gets a drag of 2, while
  // the walker is made kinematic with gravity off.
  if (inCar) {
    EXPECT_FALSE(lm().CarEngine->engineRunning);
    EXPECT_EQ(lm().activeCar->rigidbody()->drag, 2);
  } else {
    EXPECT_TRUE(lm().Corvin->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(lm().Corvin->getComponent<Rigidbody>()->useGravity);
  }

  Time::setTimeScale(0);  // the wait is in real time
  // At 1.9 s the old scene still stands and at 2.1 s it has gone, which puts the wait at about 2 s
  // even with game time stopped.
  h_->runFor(1.9);
  EXPECT_EQ(h_->app().activeScene.name, scene);
  h_->runFor(0.2);
  EXPECT_EQ(h_->app().activeScene.name, "Loading");
  // The test itself stopped time, so the sequence has to set the scale back, or the next scene
  // would start frozen.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(GameManager::Instance->PreviousScene, leftIndex);
  // The reload leads to the open world even when the run started in CareerMode.
  EXPECT_EQ(GameManager::Instance->nextSceneName, "GamePlay");
  EXPECT_FALSE(ModeHandler::OnetimePlayerAmbience);
  EXPECT_EQ(sounds().backgroundMusic.get(), sounds().MainMenuBG.get());
  EXPECT_TRUE(sounds().MainMenuBG->isPlaying());

  ASSERT_TRUE(h_->runUntil([&] { return h_->app().activeScene.name == "GamePlay"; }, 30));
  h_->runFrames(1);
  EXPECT_FALSE(lm().activeCar);
  EXPECT_FALSE(shown(lm().WastedPanel));
}

// Two scenes by two states give four runs, with names such as GamePlayOnFoot and CareerModeInCar.
INSTANTIATE_TEST_SUITE_P(Runs, WastedSequence,
                         ::testing::Combine(::testing::Values("GamePlay", "CareerMode"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::get<0>(info.param) +
                                  (std::get<1>(info.param) ? "InCar" : "OnFoot");
                         });

// The fixture has no "Loading" scene, so the sequence's reload is refused and
// a second sequence would run to its end: its banner request shows it.
class WaterOnce : public OpenWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(WaterOnce, ASecondDipInTheSameSceneStartsNoSecondSequence) {
  open();
  if (GetParam()) getInto(garageCar());
  Object& mover = GetParam() ? car().object() : corvin();
  const Vec3 water = named("Water").transform().position();
  // Opening the scene may already have asked for banners, so just the difference from here is
  // compared.
  const int banners = adCount("banner");
  for (int dip = 0; dip < 2; ++dip) {
    mover.transform().setPosition(water);
    h().runFrames(3);
    // Three frames at 40 m from the water's centre end the contact, so the second move in is a new
    // entry and not the old one continued.
    mover.transform().setPosition(water + Vec3{40, 0, 0});
    h().runFrames(3);
  }
  // Longer than the wait of about 2 s, so a second sequence would have had time to ask for its
  // banner.
  h().runFor(3);
  EXPECT_EQ(adCount("banner") - banners, 1);
}

INSTANTIATE_TEST_SUITE_P(Movers, WaterOnce, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Car" : "OnFoot"; });

// Intro cutscene -------------------------------------------------------------------------------

class Cutscene : public OpenWorld {
 protected:
  void SetUp() override {
    OpenWorld::SetUp();
    // A new store for each test. It stays in place across repeated opens within the test, so a
    // mark set by one run is seen by the next.
    store_ = PrefsStore::memory();
  }
  // The scene cues the cutscene half a second in.
  void openAndCue(Boot boot = {}) {
    open("GamePlay", boot);
    h().runFor(0.6);
  }
  bool walkCameraShown() { return lm().WalkCamera->object().activeInHierarchy(); }
  // The cutscene turns off the canvas component, so its enabled flag is read and not the object's
  // active state.
  bool canvasOn() { return lm().corvinUi->getComponent<Canvas>()->enabled(); }
};

TEST_F(Cutscene, PlaysOncePerStoreAndIsMarkedWhenItStarts) {
  openAndCue();
  EXPECT_EQ(Prefs::getInt("OneTimeCustscene"), 1);
  EXPECT_TRUE(shown(lm().Cutscene));
  EXPECT_TRUE(shown(lm().BlackScreen));
  EXPECT_FALSE(walkCameraShown());
  EXPECT_FALSE(canvasOn());
  h().runFor(1);
  EXPECT_FALSE(shown(lm().BlackScreen)) << "the black screen lifts after 1 s of game time";
  EXPECT_TRUE(shown(lm().Cutscene));

  openAndCue();  // the app stopped during the cutscene; the next run skips it
  h().runFor(2);
  EXPECT_FALSE(shown(lm().Cutscene));
  EXPECT_TRUE(walkCameraShown());
  EXPECT_TRUE(canvasOn());
}

TEST_F(Cutscene, EndsByItselfWhenNotSkipped) {
  openAndCue();
  // The cutscene has been playing for about 0.1 s, so this stops roughly 0.1 s before its end, and
  // the 0.4 s below go past it.
  h().runFor(scenes::kCutsceneClip - 0.2);
  EXPECT_TRUE(shown(lm().Cutscene));
  h().runFor(0.4);
  EXPECT_FALSE(shown(lm().Cutscene));
  EXPECT_TRUE(walkCameraShown());
  EXPECT_TRUE(canvasOn());
}

TEST_F(Cutscene, SkippingWaitsForTheRewardWhenThereIsAnAdManager) {
  openAndCue();
  h().runFor(1);  // the black screen lifts off the skip button
  ASSERT_TRUE(tap("SkipCutscene"));
  EXPECT_EQ(adCount("rewarded"), 1);
  EXPECT_TRUE(shown(lm().Cutscene)) << "no reward yet: it goes on";
  // The fake keeps the reward callbacks it is given: back() picks the newest and the second pair
  // of brackets runs it, as a watched ad would.
  ads()->rewards.back()();
  EXPECT_FALSE(shown(lm().Cutscene));
  EXPECT_TRUE(walkCameraShown());
  EXPECT_TRUE(canvasOn());
}

TEST_F(Cutscene, ASkipRewardArrivingAfterItsSceneWentLeavesTheNextCutsceneAlone) {
  openAndCue();
  h().runFor(1);  // the black screen lifts off the skip button
  ASSERT_TRUE(tap("SkipCutscene"));
  Prefs::deleteKey("OneTimeCustscene");  // so that the next scene plays its own
  h().app().loadSceneNow("GamePlay");
  h().runFor(0.6);
  ASSERT_TRUE(shown(lm().Cutscene));
  // This reward was asked for by the scene that has been replaced. Running it must neither end the
  // cutscene now playing nor bring back the walk camera or the canvas.
  ads()->rewards.back()();
  h().runFrames(1);
  EXPECT_TRUE(shown(lm().Cutscene));
  EXPECT_FALSE(walkCameraShown());
  EXPECT_FALSE(canvasOn());
}

TEST_F(Cutscene, SkippingWithoutAnAdManagerEndsItAtOnce) {
  Boot boot;
  boot.ads = false;
  openAndCue(boot);
  h().runFor(1);  // the black screen lifts off the skip button
  ASSERT_TRUE(tap("SkipCutscene"));
  // There is no reward to wait for: the skip takes effect within the tap, with no frame run in
  // between.
  EXPECT_FALSE(shown(lm().Cutscene));
  EXPECT_TRUE(walkCameraShown());
  h().runFor(1.05);
  EXPECT_FALSE(shown(lm().BlackScreen));
}

TEST_F(Cutscene, AStoredMarkKeepsItFromEverStarting) {
  store_->setInt("OneTimeCustscene", 1);
  openAndCue();
  // About 1.6 s have run by the end of this, well past the cue at half a second, so a cutscene
  // that was merely late would be seen.
  h().runFor(1);
  EXPECT_FALSE(shown(lm().Cutscene));
  EXPECT_FALSE(shown(lm().BlackScreen));
  EXPECT_TRUE(walkCameraShown());
}

}  // namespace
}  // namespace gameplay_tests
