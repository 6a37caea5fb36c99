#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/player_car.h"
#include "missions/mission_system.h"
#include "platform/app.h"
#include "platform/character.h"
#include "platform/device.h"
#include "platform/headless/device.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/open_world.h"
#include "scenes/scene_builders.h"
#include "services/my_remote_config.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "tests/support/game_scenes.h"
#include "tests/support/game_services.h"
#include "tests/support/harness.h"
#include "tests/support/recording_ads.h"

namespace gameplay_tests {

using namespace platform;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;
using Zorvat::RudezaGame::PlayerCar;

// What runs before the world: a game manager (its timed interstitial off, so
// that only the world asks for ads), a wallet and, unless a test says
// otherwise, a recording ad manager.
struct WorldBoot {
  bool ads = true;
  int memoryMb = 4096;
  int carToSpawn = 0;
  bool sounds = false;  // the sound manager, with its slots and three stations
};

// The open world on top of those services.
class OpenWorld : public testing_support::GameScenes {
 protected:
  using Boot = WorldBoot;

  void SetUp() override {
    scenes_.add("Boot", 0, [this] {
      auto services = testing_support::addGameServices(boot_.ads);
      services.gameManager.carToSpawn = boot_.carToSpawn;
      if (boot_.sounds) testing_support::addSoundManager();
      ads_ = services.ads;
    });
    scenes_.add("GamePlay", 3, scenes::buildGamePlayScene);
    scenes_.add("CareerMode", 4, scenes::buildCareerModeScene);
    scenes_.add("Elsewhere", 5, [] { Object::create("Nothing"); });
  }

  // Starts a run and opens `scene`; its objects have begun to run on return.
  void open(const std::string& scene = "GamePlay", Boot boot = {}) {
    boot_ = boot;
    h_.reset();  // one app at a time
    h_ = std::make_unique<testing_support::Harness>(&scenes_, seed_, store_);
    platform::headless::DeviceControl::setSystemMemorySize(boot.memoryMb);
    h_->app().loadSceneNow("Boot");
    h_->runFrames(1);
    if (beforeScene_) beforeScene_();
    h_->app().loadSceneNow(scene);
    // The scene's mission director holds still: a test sets the mission
    // state it needs.
    if (MissionSystem::Instance) MissionSystem::Instance->setEnabled(false);
    h_->runFrames(1);
    closeObjectivePanel();
  }

  ModeHandler& mode() { return *ModeHandler::Instance; }

  Object& corvin() { return *lm().Corvin; }

  // The parked car standing at a parking marker.
  DummyCar* parkedAt(int marker) {
    const Vec3 at = lm().dummyCarMarker[marker]->transform().position();
    for (const auto& o : h_->app().objects())
      if (auto* car = o->getComponent<DummyCar>())
        if (!o->destroying() && distance(o->transform().position(), at) < 0.01f) return car;
    return nullptr;
  }
  DummyCar& garageCar() {
    DummyCar* car = parkedAt(0);
    EXPECT_NE(car, nullptr);
    return *car;
  }
  // A parked car of the scene with that id (not one of the random ones).
  DummyCar& worldCar(int id) {
    return *named("ParkedCar" + std::to_string(id)).getComponent<DummyCar>();
  }

  // Puts the walking character beside the car, inside its reach, and lets
  // the physics see it.
  void walkTo(DummyCar& car) {
    corvin().transform().setPosition(car.transform().position() + Vec3{2, 0, 0});
    settle();
  }
  void walkAway() {
    corvin().transform().setPosition(corvin().transform().position() + Vec3{0, 0, -60});
    settle();
  }
  // The intro's black screen covers the HUD for its first second.
  // Enough physics steps for a contact to enter and then stay.
  void settle() { h_->runFor(0.1); }
  // Walks up to the car and taps the get-in button; the car's engine has
  // started when it returns.
  void getInto(DummyCar& car) {
    walkTo(car);
    ASSERT_TRUE(waitForGetIn());
    ASSERT_TRUE(tap("GetinBtn"));
    h_->runFrames(1);
  }
  VehicleController& car() { return *lm().activeCar; }
  Rigidbody& body() { return *car().rigidbody(); }
  PlayerCar& playerCar() { return *car().getComponent<PlayerCar>(); }
  // Holds the car at an exact speed: a held body keeps its velocity.
  void holdSpeed(float metresPerSecond) {
    body().isKinematic = true;
    body().velocity = {0, 0, metresPerSecond};
  }
  float fuel() { return lm().FuelBar->fillAmount(); }

  // The mission director, holding still (one is made when the scene has none).
  MissionSystem& missions() {
    if (!MissionSystem::Instance)
      Object::create("MissionSystem").addComponent<MissionSystem>().setEnabled(false);
    return *MissionSystem::Instance;
  }
  void offerMission(MissionSystem::MissionType type, bool active) {
    auto m = std::make_shared<MissionSystem::Mission>();
    m->type = type;
    missions().currentMission = m;
    missions().isMissionActive = active;
  }
  MyRemoteConfig& remote() {
    if (!MyRemoteConfig::Instance) {
      Object& o = Object::create("MyRemoteConfig");
      keepAcrossLoads(o);
      MyRemoteConfig::Instance = o.addComponent<MyRemoteConfig>();
    }
    return *MyRemoteConfig::Instance;
  }

  std::uint64_t seed_ = 1;
  std::shared_ptr<PrefsStore> store_;
  std::function<void()> beforeScene_;  // runs in the new run, before the scene loads

 private:
  Boot boot_;
};

}  // namespace gameplay_tests
