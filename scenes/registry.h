#pragma once

#include "platform/app.h"

namespace scenes {

// Every scene of the game by name and build index.
const platform::SceneRegistry& registry();

// Scenes that no SceneNames field names.
inline constexpr const char* kEntryScene = "Splash";
inline constexpr const char* kLaunchLoadingScene = "LaunchLoading";
inline constexpr const char* kDailySpinScene = "DailySpin";

}  // namespace scenes
