#pragma once

#include "platform/object.h"
#include "platform/ref.h"

// The route line from the player to a destination; the open world only moves
// its start between the walking character and the driven car.
class PathDrawer : public platform::Component {
 public:
  platform::Ref<platform::Object> player;
  platform::Ref<platform::Object> destination;
};
