/*
 * Sets up a scene consisting of one bare object, CareerMode.
 */
#include "platform/object.h"
#include "scenes/scene_builders.h"

namespace scenes {

void buildCareerModeScene() {
  platform::Object::create("CareerMode");
}

}  // namespace scenes
