#pragma once

#include "platform/fwd.h"

namespace scenes {

// The garage of "MainMenu": its showroom and its panel under `canvas`, which
// starts hidden and is returned for the menu to open.
platform::Object& addGarage(platform::Object& canvas);

}  // namespace scenes
