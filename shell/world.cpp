/*
 * Compares scene names, given or active, with the two open-world names; the match is exact and
 * case-sensitive.
 */
#include "shell/world.h"

#include "platform/app.h"

namespace world {

bool isGameplayScene(const std::string& name) {
  return name == kGamePlayScene || name == kCareerModeScene;
}

bool inCareer() {
  return platform::SceneManager::activeSceneName() == kCareerModeScene;
}

bool inFreeRoam() {
  return platform::SceneManager::activeSceneName() == kGamePlayScene;
}

}  // namespace world
