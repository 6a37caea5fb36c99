// A program of another project: it hosts the game on the headless backend and
// steps it from the entry scene to the main menu.
#include <cstdio>

#include "platform/app.h"
#include "scenes/registry.h"

int main() {
  platform::App app({&scenes::registry(), nullptr, 1});
  if (!app.loadSceneNow(0)) return 1;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    if (platform::SceneManager::activeSceneName() == world::kMainMenuScene) {
      std::printf("main menu after %d frames\n", frame);
      return 0;
    }
    app.step(1.0f / 60.0f);
  }
  std::printf("no main menu after a minute, at %s\n",
              platform::SceneManager::activeSceneName().c_str());
  return 1;
}
