#pragma once

namespace scenes {

// The loading screen's canvas, shared by the launch screen and "Loading".
void buildLoadingScreen(float delay);

}  // namespace scenes
