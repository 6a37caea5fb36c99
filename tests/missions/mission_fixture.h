#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "missions/count_up_number.h"
#include "missions/mission_system.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/headless/analytics.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/gameplay_missions.h"
#include "scenes/scene_builders.h"
#include "services/my_remote_config.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "tests/support/game_scenes.h"
#include "tests/support/game_services.h"
#include "tests/support/harness.h"
#include "tests/support/recording_ads.h"

namespace mission_tests {

using namespace platform;
using Kind = MissionSystem::MissionType;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::GamePlaySoundManager;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;

constexpr float kFrame = 1.0f / 60.0f;

// The gameplay scene with the persistent services a mission reaches: a game
// manager (timed interstitial off), a wallet, the sound manager's sources and,
// unless a test says otherwise, a recording ad manager.
struct Boot {
  bool ads = true;
  bool remote = false;  // a remote-switch holder, all switches off
  std::uint64_t seed = 1;
  bool rated = true;  // the rating prompt was answered in an earlier run, so it stays away
};

class Missions : public testing_support::GameScenes {
 public:
  void SetUp() override {
    scenes_.add("Boot", 0, [this] {
      ads_ = testing_support::addGameServices(boot_.ads).ads;
      testing_support::addSoundManager();
      if (boot_.remote) {
        Object& r = Object::create("MyRemoteConfig");
        keepAcrossLoads(r);
        MyRemoteConfig::Instance = r.addComponent<MyRemoteConfig>();
      }
    });
    scenes_.add("Loading", 2, [] { Object::create("LoadingScreen"); });
    scenes_.add("GamePlay", 3, scenes::buildGamePlayScene);
    scenes_.add("CareerMode", 4, scenes::buildCareerModeScene);
  }

  // Starts a run and opens the gameplay scene; its objects have begun to run.
  void open(Boot boot = {}) {
    boot_ = boot;
    h_.reset();  // one app at a time
    h_ = std::make_unique<testing_support::Harness>(&scenes_, boot.seed, store_);
    if (boot.rated) Prefs::setInt("ShowRateUs", 1);
    h_->app().loadSceneNow("Boot");
    h_->runFrames(1);
    reload();
  }
  void reload(const std::string& scene = "GamePlay") {
    h_->app().loadSceneNow(scene);
    h_->runFrames(1);
    closeObjectivePanel();
  }

  MissionSystem& ms() { return *MissionSystem::Instance; }
  MyRemoteConfig& remote() { return *MyRemoteConfig::Instance; }
  GamePlaySoundManager& sound() { return *GamePlaySoundManager::instance; }

  static std::string text(const Ref<Text>& t) { return t ? t->text() : "<none>"; }
  static int events(const std::string& name) {
    return platform::headless::AnalyticsControl::count(name);
  }

  // Gets into the garage car at the first parking marker.
  void drive() {
    DummyCar* garage = nullptr;
    const Vec3 at = lm().dummyCarMarker[0]->transform().position();
    for (const auto& o : h_->app().objects())
      if (auto* car = o->getComponent<DummyCar>())
        if (!o->destroying() && distance(o->transform().position(), at) < 0.01f) garage = car;
    ASSERT_NE(garage, nullptr);
    lm().Corvin->transform().setPosition(at + Vec3{2, 0, 0});
    h_->runFrames(2);
    ASSERT_TRUE(waitForGetIn());
    ASSERT_TRUE(tap("GetinBtn"));
    h_->runFrames(1);
    ASSERT_TRUE(lm().activeCar);
  }
  void getOut() {
    ASSERT_TRUE(tap("GetOutBtn"));
    h_->runFrames(2);
    ASSERT_FALSE(lm().activeCar);
  }
  // Back into the car last driven, parked where it was left.
  void getBackIn() {
    ASSERT_TRUE(lm().drivenDummyCar);
    lm().Corvin->transform().setPosition(lm().drivenDummyCar->transform().position() +
                                         Vec3{2, 0, 0});
    h_->runFrames(2);
    ASSERT_TRUE(tap("GetinBtn"));
    h_->runFrames(1);
    ASSERT_TRUE(lm().activeCar);
  }
  VehicleController& car() { return *lm().activeCar; }
  Rigidbody& body() { return *car().rigidbody(); }
  // Puts the car somewhere; triggers it lands in see it at the next step.
  void teleport(Vec3 to) {
    body().velocity = {};
    car().transform().setPosition(to);
  }

  // Drives until the phone rings.
  void ring() {
    ms().popupShowTimer = 0;
    ASSERT_TRUE(h_->runUntil([this] { return ms().MissionPopup; }, 120)) << "no call";
  }
  // Puts the first catalogue mission of `kind` on the call panel in place
  // of the one drawn.
  void offer(Kind kind) {
    for (const auto& m : ms().availableMissions)
      if (m->type == kind) {
        ms().currentMission = m;
        return;
      }
    FAIL() << "no mission of kind " << static_cast<int>(kind);
  }
  // Rings, accepts a mission of `kind` and waits until it is active.
  void start(Kind kind) {
    ring();
    offer(kind);
    ASSERT_TRUE(tap("acceptButton"));
    ms().popupShowTimer = kNoCall;
    ASSERT_TRUE(h_->runUntil([this] { return ms().isMissionActive; }, 3));
  }
  // Far enough that no call comes during a test.
  static constexpr float kNoCall = 1e6f;
  // Game seconds under the current time scale (which must stay put).
  void runGame(double seconds) { h_->runFor(seconds / Time::timeScale()); }
  bool resultOpen() { return shown(ms().missionResultPanel); }
  // Runs the running mission's clock out and waits for the failure panel.
  void runOut() {
    ms().missionTimer = 0.001f;
    ASSERT_TRUE(h_->runUntil([this] { return shown(ms().MissionContinueButton); }, 2))
        << "no failure panel";
  }
  void failAndClose() {
    runOut();
    ASSERT_TRUE(tap("okButton"));
  }
  void waitForResult() {
    ASSERT_TRUE(h_->runUntil([this] { return resultOpen(); }, 10)) << "no result panel";
  }
  // Waits until the reward has counted up and the 2x button shows.
  void waitForTwoX() {
    ASSERT_TRUE(h_->runUntil([this] { return shown(ms().MissionTwoXButton); }, 40));
  }
  int wallet() { return Prefs::getInt("Bucks"); }
  // The win's money animation pays its own coins when it has played.
  void waitForMoneyAnimation() {
    ASSERT_TRUE(h_->runUntil(
        [] { return !platform::findObject("MoneyAnim") && !platform::findObject("MoneyPng"); },
        60));
  }

  std::shared_ptr<PrefsStore> store_;

 private:
  Boot boot_;
};

}  // namespace mission_tests
