#include "scenes/loading_screen_ui.h"
#include "scenes/scene_builders.h"

namespace scenes {

namespace {
// Longer than 12 s, so the launch app-open ad is asked for while it fills.
constexpr float kLaunchDelay = 14;
}  // namespace

void buildLaunchLoadingScene() {
  buildLoadingScreen(kLaunchDelay);
}

}  // namespace scenes
