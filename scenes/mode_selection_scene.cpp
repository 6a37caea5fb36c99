#include "platform/object.h"
#include "scenes/scene_builders.h"

namespace scenes {

void buildModeSelectionScene() {
  platform::Object::create("ModeSelection");
}

}  // namespace scenes
