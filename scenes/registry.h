#pragma once

#include "platform/app.h"
#include "shell/world.h"  // the scene names, layers and keys the runner reads

namespace scenes {

// Every scene of the game by name and build index.
const platform::SceneRegistry& registry();

}  // namespace scenes
