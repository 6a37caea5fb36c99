#pragma once

#include "platform/object.h"

// The companion dog. Getting in and out only hides and shows its object.
class dogController : public platform::Component {};
