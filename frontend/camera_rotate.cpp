/*
 * Turns the camera about the vertical axis through its target each frame, by elapsed time or,
 * while the pointer is held, by its horizontal movement.
 */
#include "frontend/camera_rotate.h"

#include "frontend/car_selection.h"
#include "platform/app.h"
#include "platform/device.h"
#include "platform/log.h"

using namespace platform;
using Zorvat::RudezaGame::CarSelection;

void CameraRotate::start() {
  if (!target) Log::warning("CameraRotate: no target to orbit; the camera stays still");
}

void CameraRotate::update() {
  const CarSelection* garage = CarSelection::Instance.get();
  if (!target || (garage && shown(garage->AdPannel))) return;
  if (Device::pointerWentDown()) isDragging = true;
  // The frame of the release already orbits by the clock: at 20 degrees per second, a 0.05 s frame
  // turns 1 degree.
  if (Device::pointerWentUp()) {
    isDragging = false;
    Orbit(autoRotateSpeed * Time::deltaTime());
  } else if (isDragging) {
    horizontalInput = Device::pointerAxisX();
    Orbit(dragSpeed * horizontalInput);
  } else {
    Orbit(autoRotateSpeed * Time::deltaTime());
  }
}

void CameraRotate::Orbit(float degrees) {
  transform().rotateAround(target->transform().position(), Vec3::up(), degrees);
}
