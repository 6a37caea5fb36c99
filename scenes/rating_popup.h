#pragma once

#include "platform/fwd.h"

namespace scenes {

// The one-time rating prompt of the open-world scenes: five star buttons
// (Star1 to Star5), each with its filled star, and the pointing hand.
void addRatingPopup(platform::Object& canvas);

}  // namespace scenes
