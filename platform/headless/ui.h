#pragma once

#include <string>

#include "platform/ui.h"

namespace platform::headless {

// Taps as a finger would make them.
// A tap on the button, calling its listeners: false (nothing happens) unless
// tappable().
bool click(Button& button);
// The player typed `text` and left the field: false (nothing happens) unless
// tappable().
bool endEdit(InputField& field, std::string text);
// Press and release on an object. Calls its enabled pointer handlers; false
// unless it is active in hierarchy and has one. A press lands only where
// reach() lets it; a lifted finger always reaches what it held.
bool pointerDown(Object& object);
bool pointerUp(Object& object);

}  // namespace platform::headless
