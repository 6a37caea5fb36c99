#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frontend/car_selection.h"
#include "frontend/main_menu.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "scenes/scene_builders.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "tests/support/game_scenes.h"
#include "tests/support/game_services.h"
#include "tests/support/harness.h"
#include "tests/support/recording_ads.h"

namespace frontend_tests {

using namespace platform;
using Zorvat::RudezaGame::CarSelection;
using Zorvat::RudezaGame::GamePlaySoundManager;
using Zorvat::RudezaGame::MainMenu;

// The menu scenes of the game on the persistent services they reach: a game
// manager, a wallet, the sound manager and, unless a test says otherwise, a
// recording ad manager. The scenes they lead to stand empty, so a test sees
// where a button sends the player.
class MenuScenes : public testing_support::GameScenes {
 protected:
  void SetUp() override {
    scenes_.add("Boot", 0, [this] {
      auto services = testing_support::addGameServices(withAds_);
      ads_ = services.ads;
      testing_support::addSoundManager();
      if (onBoot_) onBoot_();
    });
    scenes_.add("MainMenu", 2, scenes::buildMainMenuScene);
    scenes_.add("GamePlay", 3, [] { Object::create("World"); });
    scenes_.add("CareerMode", 4, [] { Object::create("Career"); });
    scenes_.add("ModeSelection", 5, scenes::buildModeSelectionScene);
    scenes_.add("DailySpin", 6, [] { Object::create("Spin"); });
    scenes_.add("Loading", 7, [] { Object::create("LoadingScreen"); });
  }

  // A new run of the app on `store` (the same one by default), at `scene`;
  // the scene's objects have begun to run on return. `beforeStart` may
  // change the scene's set-up once it is built.
  void boot(const std::string& scene = "MainMenu", std::function<void()> beforeStart = {}) {
    h_.reset();
    h_ = std::make_unique<testing_support::Harness>(&scenes_, 1, store_);
    // Past the run's first visit unless the test is about the daily panel.
    MainMenu::RewardShow = !dailyPanel_;
    h_->app().loadSceneNow("Boot");
    h_->runFrames(1);
    open(scene, std::move(beforeStart));
  }
  void open(const std::string& scene, std::function<void()> beforeStart = {}) {
    h_->app().loadSceneNow(scene);
    if (beforeStart) beforeStart();
    h_->runFrames(1);
  }

  PrefsStore& prefs() { return *store_; }
  GameManager& gm() { return *GameManager::Instance; }
  int rewardedAsked() { return adCount("rewarded"); }
  // The SDK reports the reward of the last rewarded ad asked for.
  void payLastAd() {
    ASSERT_FALSE(ads_->rewards.empty());
    auto reward = ads_->rewards.back();
    reward();
  }
  int coins() { return store_->getInt("Bucks"); }
  static MainMenu& menu() { return *named("MainMenu").getComponent<MainMenu>(); }
  static CarSelection& garage() { return *named("CarSelection").getComponent<CarSelection>(); }
  GamePlaySoundManager& sounds() { return *GamePlaySoundManager::instance; }

  static const std::string& textOf(const std::string& name) {
    return named(name).getComponent<Text>()->text();
  }

  bool withAds_ = true;
  bool dailyPanel_ = false;  // the menu's first visit of a run opens the daily-reward panel
  std::function<void()> onBoot_;

 private:
  std::shared_ptr<PrefsStore> store_ = PrefsStore::memory();
};

}  // namespace frontend_tests
