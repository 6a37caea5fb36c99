#pragma once

#include "platform/object.h"
#include "platform/ref.h"

// Keeps its object's forward axis on `Target`.
class LookAt : public platform::Component {
 public:
  platform::Ref<platform::Object> Target;

  void update() override;
};
