#include "scenes/registry.h"

namespace scenes {

const platform::SceneRegistry& registry() {
  static const platform::SceneRegistry r = [] {
    platform::SceneRegistry s;
    s.add("Splash", 0, [] { platform::Object::create("Splash"); });
    return s;
  }();
  return r;
}

}  // namespace scenes
