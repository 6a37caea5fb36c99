#include "scenes/registry.h"

#include "scenes/scene_builders.h"

namespace scenes {

// Build order. 1 (launch loading) and 6 (daily spin) are fixed by the game.
// 3 and 4 are the scenes after which "Loading" shows an interstitial: they are
// "GamePlay" and "CareerMode", so the ad comes as a drive ends (home from the
// pause menu, a restart) and not between the menus.
const platform::SceneRegistry& registry() {
  static const platform::SceneRegistry r = [] {
    platform::SceneRegistry s;
    s.add(kEntryScene, 0, buildEntryScene);
    s.add(kLaunchLoadingScene, 1, buildLaunchLoadingScene);
    s.add("MainMenu", 2, buildMainMenuScene);
    s.add("GamePlay", 3, buildGamePlayScene);
    s.add("CareerMode", 4, buildCareerModeScene);
    s.add("ModeSelection", 5, buildModeSelectionScene);
    s.add(kDailySpinScene, 6, buildDailySpinScene);
    s.add("Loading", 7, buildLoadingScene);
    return s;
  }();
  return r;
}

}  // namespace scenes
