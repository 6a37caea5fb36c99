#include "platform/ui.h"
#include "scenes/scene_builders.h"
#include "shell/coins.h"

using namespace platform;

namespace scenes {

void buildMainMenuScene() {
  Object& canvas = Object::create("MainMenuCanvas");
  canvas.addComponent<Canvas>();
  Object& coins = Object::create("Coins", &canvas);
  coins.addComponent<Text>();
  coins.addComponent<Zorvat::RudezaGame::Coins>();
}

}  // namespace scenes
