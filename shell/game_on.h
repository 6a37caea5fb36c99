#pragma once

#include "platform/object.h"
#include "platform/ref.h"

// Shows `Game` once, when it begins to run.
class GameOn : public platform::Component {
 public:
  platform::Ref<platform::Object> Game;

  void start() override;
};
