#include "frontend/menu_calls.h"

#include <string>

#include "platform/app.h"
#include "platform/log.h"
#include "shell/economy.h"
#include "shell/game_manager.h"

using namespace platform;

namespace Zorvat::RudezaGame::menu {

void pay(int coins) {
  if (Economy* wallet = Economy::instance.get())
    wallet->AddCoins(coins);
  else
    Log::error("no wallet: " + std::to_string(coins) + " coins not paid");
}

const SceneNames& sceneNames() {
  static const SceneNames kDefault;
  const GameManager* gm = GameManager::Instance.get();
  return gm ? gm->scene : kDefault;
}

void markPreviousScene() {
  if (GameManager* gm = GameManager::Instance.get())
    gm->PreviousScene = SceneManager::activeSceneBuildIndex();
}

}  // namespace Zorvat::RudezaGame::menu
