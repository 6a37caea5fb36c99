#include "platform/object.h"
#include "scenes/scene_builders.h"

namespace scenes {

void buildGamePlayScene() {
  platform::Object::create("GamePlay");
}

}  // namespace scenes
