#pragma once

#include <string>

#include "platform/object.h"

// Starts the attribution SDK; its callbacks only log.
class AttributionInit : public platform::Component {
 public:
  std::string AppKey;  // never logged

  void start() override;
};
