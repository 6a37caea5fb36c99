#include "scenes/loading_screen_ui.h"
#include "scenes/scene_builders.h"

namespace scenes {

namespace {
// Long enough for the medium rectangle to be seen.
constexpr float kLoadingDelay = 4;
}  // namespace

void buildLoadingScene() {
  buildLoadingScreen(kLoadingDelay);
}

}  // namespace scenes
