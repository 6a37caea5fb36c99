#pragma once

#include "platform/fwd.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

// A world-space canvas that faces away from the camera and sinks as the
// camera comes near.
class AdjustCanvasPosition : public platform::Component {
 public:
  platform::Ref<platform::Object> cameraTransform;  // else the main camera's
  float minDistance = 2;                            // at or nearer: fully lowered
  float maxDistance = 10;                           // at or farther: at its start height
  float maxDownOffset = 1;
  platform::Vec3 defaultPosition;  // where it started

  void start() override;
  void update() override;
};

// A marker that faces the camera, moves to its close place and shrinks its
// image as the camera approaches, easing there.
class CanvasDistanceAdjusterWithScale : public platform::Component {
 public:
  platform::Ref<platform::Camera> targetCamera;  // else the car camera
  platform::Vec3 defaultLocalPosition{0, 1, 0};
  platform::Vec3 closeLocalPosition{0, 0.3f, 0};
  float startMoveDistance = 5;
  float stopDistance = 1.5f;
  platform::Vec3 defaultPNGScale{1, 1, 1};
  platform::Vec3 closePNGScale{0.6f, 0.6f, 0.6f};
  float smoothSpeed = 6;
  platform::Ref<platform::Object> pngTransform;  // its first child

  void start() override;
  void lateUpdate() override;  // after every object has moved
};

// A UI element that rises to rest as the camera nears its canvas.
class DistanceAdjuster : public platform::Component {
 public:
  platform::Ref<platform::Object> canvasTarget;
  platform::Vec3 originalLocalPosition;
  float minCameraDistance = 5;   // at or beyond: fully offset
  float maxCameraProximity = 1;  // at or within: at rest
  float maxVerticalOffset = -1.5f;
  platform::Ref<platform::Camera> mainCamera;
  platform::Ref<platform::Object> rectTransform;

  void awake() override;  // disables itself without a main camera or canvas
  void update() override;
};
