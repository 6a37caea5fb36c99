/*
 * Loads the next scene after a fixed delay unless EntrySceneLeft is already set.
 */
#include "shell/game_initializer.h"

#include "platform/app.h"
#include "platform/run_state.h"

using namespace platform;

bool GameInitializer::EntrySceneLeft = false;

namespace {
// The static flag outlives a run; left set, it would stop the next run's timer from loading.
const OnNewRun kRun{[] { GameInitializer::EntrySceneLeft = false; }};

constexpr double kStartDelay = 10;
}  // namespace

void GameInitializer::start() {
  invoke("LoadScene", kStartDelay, [this] { LoadScene(); });
}

void GameInitializer::LoadScene() {
  if (EntrySceneLeft) return;
  EntrySceneLeft = true;
  SceneManager::loadSceneAsync(NextSceneIndex);
}
