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
    s.add(world::kEntryScene, 0, buildEntryScene);
    s.add(world::kLaunchLoadingScene, 1, buildLaunchLoadingScene);
    s.add(world::kMainMenuScene, 2, buildMainMenuScene);
    s.add(world::kGamePlayScene, 3, buildGamePlayScene);
    s.add(world::kCareerModeScene, 4, buildCareerModeScene);
    s.add(world::kModeSelectionScene, 5, buildModeSelectionScene);
    s.add(world::kDailySpinScene, 6, buildDailySpinScene);
    s.add(world::kLoadingScene, 7, buildLoadingScene);
    return s;
  }();
  return r;
}

}  // namespace scenes
