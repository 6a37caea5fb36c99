/*
 * Builds the gameplay scene by handing straight over to buildOpenWorld.
 */
#include "scenes/open_world.h"
#include "scenes/scene_builders.h"

namespace scenes {

void buildGamePlayScene() {
  buildOpenWorld();
}

}  // namespace scenes
