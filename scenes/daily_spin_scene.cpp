/*
 * Sets up a scene consisting of one bare object, DailySpin.
 */
#include "platform/object.h"
#include "scenes/scene_builders.h"

namespace scenes {

void buildDailySpinScene() {
  platform::Object::create("DailySpin");
}

}  // namespace scenes
