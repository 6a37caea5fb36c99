/*
 * Runs the launch against the real scene registry in a headless Harness and checks which scenes
 * load, when they load, and what is left standing in the main menu. The launch helper records each
 * scene load with its time, and the tests read that list, the prefs store and the live objects.
 * Two launches sharing one store check the starting grant, while loading scene 0 twice checks that
 * the persistent singletons are not duplicated. The last test looks only at the registry's names
 * and indexes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/ui.h"
#include "scenes/registry.h"
#include "shell/economy.h"
#include "shell/game_manager.h"
#include "shell/game_play_sound_manager.h"
#include "tests/support/harness.h"

using namespace platform;
using testing_support::Harness;
using Zorvat::RudezaGame::Economy;
using Zorvat::RudezaGame::GamePlaySoundManager;

namespace {

struct SceneVisit {
  std::string name;
  double at;
};

// Plays the launch from the entry scene until "MainMenu" shows.
std::vector<SceneVisit> launch(Harness& h) {
  std::vector<SceneVisit> visits;
  // Connected before the first load, so the entry scene itself becomes visits[0].
  const platform::Connection heard =
      h.app().onSceneLoaded.connect([&](const std::string& name, int) {
        visits.push_back({name, h.app().time.unscaledTime});
      });
  h.app().loadSceneNow(0);
  h.runUntil([] { return SceneManager::activeSceneName() == "MainMenu"; }, 40);
  h.runFrames(1);
  // The handler captures the local list by reference, so it must be gone before the function
  // returns.
  h.app().onSceneLoaded.disconnect(heard);
  return visits;
}

TEST(LaunchFlow, EntrySceneThroughTheLaunchScreenToTheMainMenu) {
  Harness h(&scenes::registry());
  const auto visits = launch(h);
  // An assertion rather than an expectation, because the lines below index up to visits[2].
  ASSERT_EQ(visits.size(), 3u);
  EXPECT_EQ(visits[0].name, world::kEntryScene);
  EXPECT_EQ(visits[1].name, world::kLaunchLoadingScene);
  EXPECT_NEAR(visits[1].at, 10, 0.05);
  EXPECT_EQ(visits[2].name, "MainMenu");
  // Measured from the loading scene: if that loaded at 10 s, the menu is due at about 24 s, well
  // inside the 40 s limit in launch.
  EXPECT_NEAR(visits[2].at - visits[1].at, 14, 0.05);

  EXPECT_EQ(h.prefs().getInt("Bucks"), 150);
  EXPECT_EQ(findObject("Coins")->getComponent<Text>()->text(), "150");
  // The persistent services came along; the ad countdown stays hidden.
  ASSERT_TRUE(GameManager::Instance && Economy::instance && GamePlaySoundManager::instance);
  EXPECT_TRUE(GamePlaySoundManager::instance->MainMenuBG->isPlaying());
  EXPECT_FALSE(GameManager::Instance->LoadingAdText->object().activeInHierarchy());
  // So did the loading-panel buttons; the panels wait hidden, the Android
  // variant of the no-internet one chosen.
  for (const char* entry :
       {"ShowInterstitialWithLoading", "ShowNetworkInterstitialWithLoading",
        "ShowNetworkInterstitial2WithLoading", "ShowNetworkInterstitial3WithLoading",
        "ShowNetworkRewardedWithLoadingExample",
        "ShowNetworkRewardedInterstitialWithLoadingExample"}) {
    const Object* o = findObject(entry);
    EXPECT_TRUE(o && o->getComponent<Button>()->tappable()) << entry;
  }
  EXPECT_EQ(findObject("LoadingAdPanel"), nullptr);
  EXPECT_EQ(findObject("NoInternetPanel"), nullptr);
  EXPECT_TRUE(findObjectIncludingInactive("Android_InternetConnection")->activeSelf());
  EXPECT_FALSE(findObjectIncludingInactive("IOS_InternetConnection")->activeSelf());
}

TEST(LaunchFlow, LaterLaunchOnTheSameStoreGrantsNothing) {
  auto store = PrefsStore::memory();
  {
    // The inner scope ends the first run before the second Harness starts; only the store outlives
    // it.
    Harness first(&scenes::registry(), 1, store);
    launch(first);
  }
  // Emptying the balance makes a second grant visible: it would show as 150 instead of 0.
  store->setInt("Bucks", 0);
  Harness second(&scenes::registry(), 1, store);
  // The entry scene is left once per run, not once per process.
  ASSERT_EQ(launch(second).size(), 3u);
  EXPECT_EQ(store->getInt("Bucks"), 0);
  EXPECT_EQ(findObject("Coins")->getComponent<Text>()->text(), "0");
}

TEST(LaunchFlow, ReloadedEntrySceneKeepsTheFirstServices) {
  Harness h(&scenes::registry());
  h.app().loadSceneNow(0);
  h.runFrames(1);
  GameManager* gm = GameManager::Instance.get();
  auto* wallet = Economy::instance.get();
  auto* sounds = GamePlaySoundManager::instance.get();
  // A marker value: a replaced or reinitialised manager would not be expected to still hold 5.
  gm->carToSpawn = 5;

  h.app().loadSceneNow(0);
  h.runFrames(2);
  EXPECT_EQ(GameManager::Instance.get(), gm);
  EXPECT_EQ(Economy::instance.get(), wallet);
  EXPECT_EQ(GamePlaySoundManager::instance.get(), sounds);
  EXPECT_EQ(gm->carToSpawn, 5);
  EXPECT_TRUE(sounds->MainMenuBG->isPlaying());
  for (const char* name : {"GameManager", "Economy", "GamePlaySoundManager"}) {
    int copies = 0;
    // The comparison adds 1 or 0 per object. Objects already being destroyed are left out, so a
    // duplicate that is on its way out does not count.
    for (const auto& o : h.app().objects()) copies += o->name() == name && !o->destroying();
    EXPECT_EQ(copies, 1) << name;
  }
}

TEST(SceneRegistry, HoldsEveryNamedSceneAndTheFixedIndexes) {
  const auto& r = scenes::registry();
  const SceneNames names;
  for (const auto& name :
       {names.LoadingScene, names.MainMenu, names.ModeSelection, names.GamePlay, names.CareerMode})
    EXPECT_NE(r.find(name), nullptr) << name;
  for (int index : {0, 1, 3, 4, 6}) EXPECT_NE(r.find(index), nullptr) << index;
  EXPECT_EQ(r.find(1)->name, world::kLaunchLoadingScene);
  EXPECT_EQ(r.find(6)->name, world::kDailySpinScene);
}

}  // namespace
