#pragma once

#include "platform/fwd.h"

class AdRequests;
class InAppManager;

namespace scenes {

// The persistent offer manager with its canvas and three offer panels, each
// with its watch button, counter, success message and close cross; the
// crosses wait hidden at scale 0.
InAppManager& addOfferManager(AdRequests* ads);

}  // namespace scenes
