#pragma once

#include "platform/fwd.h"

namespace scenes {

// The mask stand of "MainMenu": its masks and camera spot in the showroom,
// its panel under `canvas`, and the garage panel's button that flies there.
void addMaskStand(platform::Object& canvas, platform::Object& garagePanel);

}  // namespace scenes
