#pragma once

#include "platform/object.h"
#include "platform/ref.h"

class ContinueActive : public platform::Component {
 public:
  platform::Ref<platform::Object> ContinueBtn;

  // Bound to an animation event or a button of the scene.
  void ContinueOn();
};
