#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameplay/level_manager.h"
#include "platform/app.h"
#include "platform/headless/ui.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "tests/support/game_services.h"
#include "tests/support/harness.h"
#include "tests/support/recording_ads.h"

namespace testing_support {

// A test that plays the game's scenes in one app at a time, over the
// persistent services of addGameServices: what its fixtures build goes in
// `scenes_`, the current run in `h_`, the run's recording ad manager in `ads_`.
class GameScenes : public ::testing::Test {
 public:
  Harness& h() { return *h_; }
  // Null in a run without an ad manager.
  RecordingAds* ads() { return ads_.get(); }
  int adCount(const std::string& kind) { return ads_ ? ads_->count(kind) : 0; }
  static Zorvat::RudezaGame::LevelManager& lm() {
    return *Zorvat::RudezaGame::LevelManager::instance;
  }

  static platform::Object& named(const std::string& name) { return testing_support::named(name); }
  static bool shown(const platform::Ref<platform::Object>& o) { return platform::shown(o); }
  static bool shown(const std::string& name) { return shownNamed(name); }

  // A tap that must land: a missing button or a refused tap fails the test.
  // Whether it landed.
  static bool tap(const std::string& name) {
    platform::Button* b = button(name);
    if (!b) return false;
    const platform::TapCheck check = b->tappable();
    EXPECT_TRUE(check) << "tap " << name << ": " << check.reason();
    return check && platform::headless::click(*b);
  }
  // A tap that may be refused (a hidden or disabled button); the button must
  // exist. Whether it landed.
  static bool tryTap(const std::string& name) {
    platform::Button* b = button(name);
    return b && platform::headless::click(*b);
  }

  // The game-objective panel that opens each visit of the open world, closed
  // by its button as a player would; nothing outside the open world.
  static void closeObjectivePanel() {
    auto* level = Zorvat::RudezaGame::LevelManager::instance.get();
    if (level && platform::shown(level->GameObjectivePanel)) tap("onGameObjectiveClose");
  }

  // Waits, as a player would, until the get-in button can be tapped: the
  // intro's black screen and the intro itself keep the walking controls off.
  // False if they stay off for 10 s.
  bool waitForGetIn() {
    platform::Button* b = button("GetinBtn");
    return b && h_->runUntil([b] { return static_cast<bool>(b->tappable()); }, 10);
  }

  platform::SceneRegistry scenes_;
  std::unique_ptr<Harness> h_;  // declared after the scenes it plays
  platform::Ref<RecordingAds> ads_;

 private:
  // The named button, active or not; a failure when there is none.
  static platform::Button* button(const std::string& name) {
    platform::Object* o = platform::findObjectIncludingInactive(name);
    platform::Button* b = o ? o->getComponent<platform::Button>() : nullptr;
    EXPECT_NE(b, nullptr) << "no button " << name;
    return b;
  }
};

}  // namespace testing_support
