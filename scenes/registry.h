#pragma once

#include "platform/app.h"

namespace scenes {

// Every scene of the game by name and build index.
const platform::SceneRegistry& registry();

}  // namespace scenes
