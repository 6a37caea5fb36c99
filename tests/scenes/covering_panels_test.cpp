#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "missions/mission_system.h"
#include "missions/parking_spot.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/headless/ui.h"
#include "platform/ui.h"
#include "scenes/registry.h"
#include "services/in_app_manager.h"
#include "services/ingame_inapps.h"
#include "shell/world.h"
#include "tests/support/harness.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;

namespace {

constexpr double kBootLimit = 40;  // s: the launch reaches the main menu well before
constexpr double kSettle = 3;      // s a player waits for a tap's answer
constexpr double kCountUp = 30;    // s a result's figure may count up before its buttons

// Panels that close by themselves: the game takes them down, no button does.
const std::set<std::string> kClosedByTheGame = {
    "LoadingAdPanel",     // after its ad's "Back To Game"
    "BlackScreen",        // a second after it came up
    "WastedPanelPlayer",  // until the scene reloads
    "WastedPanelCar",
    "GameObjectivePanel",  // not shown by the game yet
    "UpdateDialog",        // a forced update: its button opens the store
};

std::string refusals(const Object& panel) {
  std::string out;
  for (Button* b : panel.getComponentsInChildren<Button>(true))
    out += b->object().name() + " (" + b->tappable().reason() + ") ";
  return out;
}

std::vector<std::string> tappableInside(const Object& panel) {
  std::vector<std::string> names;
  for (Button* b : panel.getComponentsInChildren<Button>())
    if (b->tappable()) names.push_back(b->object().name());
  return names;
}

struct Opened {
  std::unique_ptr<testing_support::Harness> h;
  Object* panel = nullptr;
};

// The scene, reached as in play, with the covering panel of that name shown
// (its parents too) and a few seconds passed.
Opened open(const std::string& scene, const std::string& name, void (*opens)() = nullptr) {
  Opened o;
  o.h = std::make_unique<testing_support::Harness>(&scenes::registry());
  o.h->app().loadSceneNow(0);
  EXPECT_TRUE(o.h->runUntil([] { return SceneManager::activeSceneName() == world::kMainMenuScene; },
                            kBootLimit));
  if (scene != world::kMainMenuScene) o.h->app().loadSceneNow(scene);
  o.h->runFrames(2);
  o.panel = findObjectIncludingInactive(name);
  if (!o.panel) return o;
  // Nothing else on show: the first visit's daily reward and offer put away.
  for (const auto& object : o.h->app().objects())
    if (object->getComponent<ScreenCover>() && !object->getComponent<ScreenCover>()->over)
      object->setActive(false);
  if (opens) {
    opens();
  } else {
    std::vector<Object*> chain;
    for (Object* at = o.panel; at; at = at->parent()) chain.push_back(at);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->setActive(true);
  }
  // Its buttons may wait for a count-up.
  Object* panel = o.panel;
  o.h->runUntil([panel] { return !tappableInside(*panel).empty(); }, kCountUp);
  EXPECT_TRUE(o.h->runUntil([] { return !fullScreenAdOnScreen(); }, 10));
  return o;
}

std::vector<std::string> coversOf(const std::string& scene) {
  Opened o = open(scene, "");
  std::vector<std::string> names;
  for (const auto& object : o.h->app().objects())
    if (object->getComponent<ScreenCover>() && !object->getComponent<ScreenCover>()->over &&
        !kClosedByTheGame.count(object->name()))
      names.push_back(object->name());
  return names;
}

struct Panel {
  const char* scene;
  const char* name;
  // How the game opens it; none: the panel is shown as it stands.
  void (*opens)() = nullptr;
};

// The game's own openers, for panels whose buttons the opening shows.
void fuelPopup() {
  LevelManager::instance->FuelBar->setFillAmount(0.5f);
  LevelManager::instance->OpenAdpopup(true);
}
void missionFailed() {
  MissionSystem::Instance->MissionFailed();
}
void speedPanel() {
  ModeHandler::Instance->SpeedCameraUI();
}
void parkingWon() {
  findObjectOfType<ParkingSpot>()->MissionCompleted();
}
void offerPage() {
  IngameInapps::Instance->showInapps(0);
}
void removeAdsOffer() {
  InAppManager::instance->showRemoveAds();
}
void allCarsOffer() {
  InAppManager::instance->ShowCarsPanel();
}
void everythingOffer() {
  InAppManager::instance->showEverythingPanel();
}

void PrintTo(const Panel& p, std::ostream* os) {
  *os << p.scene << " " << p.name;
}

// The panels kept across loads are tried in the menu only.
const Panel kPanels[] = {
    {"MainMenu", "NoInternetPanel"},
    {"MainMenu", "removeAds", removeAdsOffer},
    {"MainMenu", "unlockAllCars", allCarsOffer},
    {"MainMenu", "unlockEverything", everythingOffer},
    {"MainMenu", "GarageAdPannel"},
    {"MainMenu", "ExitPannel"},
    {"MainMenu", "settingPannel"},
    {"MainMenu", "StorePannel"},
    {"MainMenu", "AdPannel"},
    {"MainMenu", "ProfilePannnel"},
    {"MainMenu", "DailyRewardCanvas"},
    {"MainMenu", "MaskAdPannel"},
    {"GamePlay", "AdPannel", fuelPopup},
    {"GamePlay", "missionPopupPanel"},
    {"GamePlay", "missionResultPanel", missionFailed},
    {"GamePlay", "rateUsPopup"},
    {"GamePlay", "SpeedPanel", speedPanel},
    {"GamePlay", "MobilePannel"},
    {"GamePlay", "ParkingMissionResultPopup", parkingWon},
    {"GamePlay", "inappsPanel", offerPage},
    {"GamePlay", "PauseScreen"},
};

TEST(CoveringPanels, EveryCoverOfTheMenuAndTheOpenWorldIsTried) {
  std::set<std::string> tried;
  for (const Panel& p : kPanels) tried.insert(p.name);
  for (const std::string scene : {world::kMainMenuScene, "GamePlay"})
    for (const std::string& name : coversOf(scene))
      EXPECT_TRUE(tried.count(name)) << scene << " " << name;
}

// Each covering panel, shown, holds a button a finger can reach that closes
// it or leaves the scene: no screen is a trap.
class CoveringPanel : public testing::TestWithParam<Panel> {};

TEST_P(CoveringPanel, HasATappableWayOut) {
  const std::string scene = GetParam().scene, name = GetParam().name;
  Opened first = open(scene, name, GetParam().opens);
  ASSERT_TRUE(first.panel);
  const std::vector<std::string> candidates = tappableInside(*first.panel);
  ASSERT_FALSE(candidates.empty()) << "no button can be tapped: " << refusals(*first.panel);
  first.h.reset();  // one app at a time
  // From each first button, on: a tap, its answer, then the next button the
  // panel offers (2x, No thanks, then Continue), a few at most.
  std::string way;
  for (const std::string& start : candidates) {
    Opened o = open(scene, name, GetParam().opens);
    std::set<std::string> tapped;
    std::string next = start, chain;
    for (int step = 0; step < 4 && !next.empty() && way.empty(); ++step) {
      Object* target = o.panel->name() == next ? o.panel : o.panel->findDescendant(next);
      if (!target || !platform::headless::click(*target->getComponent<Button>())) break;
      tapped.insert(next);
      chain += next + " ";
      o.h->runFor(kSettle);
      if (SceneManager::activeSceneName() != scene || !o.panel->activeInHierarchy()) {
        way = chain;
        break;
      }
      Object* panel = o.panel;
      auto fresh = [&] {
        for (const std::string& b : tappableInside(*panel))
          if (!tapped.count(b)) return b;
        return std::string();
      };
      o.h->runUntil([&] { return !fresh().empty(); }, kCountUp);
      next = fresh();
    }
    if (!way.empty()) break;
  }
  EXPECT_FALSE(way.empty()) << "none of its buttons closes it";
}

INSTANTIATE_TEST_SUITE_P(Scenes, CoveringPanel, testing::ValuesIn(kPanels),
                         [](const testing::TestParamInfo<Panel>& p) {
                           return std::string(p.param.scene) + "_" + p.param.name;
                         });

}  // namespace
