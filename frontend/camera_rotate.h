#pragma once

#include "platform/object.h"
#include "platform/ref.h"

// The showroom camera: orbits the shown car on its own, or as the player
// drags, and holds still behind the garage's popup backdrop.
class CameraRotate : public platform::Component {
 public:
  platform::Ref<platform::Object> target;  // the orbit centre
  float autoRotateSpeed = 20;              // degrees per second
  float dragSpeed = 0.5f;                  // degrees per unit of pointer movement, per frame
  bool isDragging = false;
  float horizontalInput = 0;  // the last drag input

  void start() override;   // warns once when there is nothing to orbit
  void update() override;  // one orbit step a frame, by the clock or the drag

 private:
  void Orbit(float degrees);
};
