#pragma once

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

// A hold button of the on-screen driving controls: its input rises while it
// is held and falls when released. The two brake buttons ("Brake", "EBrake")
// also switch the driven car's brake lights and end a NOS boost.
class TouchInputButton : public platform::Component,
                         public platform::HoldInput,
                         public platform::PointerHandler {
 public:
  platform::Ref<platform::Button> button;
  float input = 0;
  float sensitivity = 5;
  float gravity = 5;
  bool isPressing = false;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void onPointerDown() override;
  void onPointerUp() override;

  float holdValue() const override { return input; }

 private:
  bool isBrake() const;
};
