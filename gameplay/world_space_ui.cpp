/*
 * Places world-space UI according to how near the camera is. Each component measures a distance
 * every frame, turns it into a blend factor between a far and a near pose, and applies that to its
 * transform. AdjustCanvasPosition and DistanceAdjuster set the result directly, while
 * CanvasDistanceAdjusterWithScale eases towards it over several frames.
 */
#include "gameplay/world_space_ui.h"

#include <algorithm>

#include "gameplay/level_manager.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/render.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;

namespace {

constexpr float kFacingEpsilon = 1e-10f;

// (value - from) / (to - from) in 0..1, and 0 when the two ends meet.
float fraction(float value, float from, float to) {
  // The ends may be given in falling order: 3 between 5 and 1 gives -2 / -4 = 0.5.
  return to == from ? 0 : std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

void AdjustCanvasPosition::start() {
  defaultPosition = transform().position();
  if (!cameraTransform)
    if (Camera* main = Camera::main()) cameraTransform = &main->object();
}

void AdjustCanvasPosition::update() {
  const Object* camera = cameraTransform.get();
  if (!camera) return;
  const Vec3 eye = camera->transform().position();
  const Vec3 away = transform().position() - eye;
  // With the camera almost on the canvas there is no usable direction, so the last rotation stays.
  if (away.sqrMagnitude() >= kFacingEpsilon) transform().setRotation(Quat::lookRotation(away));
  // Measured from the start position, so the lowering does not feed back into the distance. With
  // the defaults, 6 m gives t = 0.5 and a drop of 0.5.
  const float t = fraction(distance(defaultPosition, eye), minDistance, maxDistance);
  const Vec3 p = transform().position();
  transform().setPosition({p.x, defaultPosition.y - maxDownOffset * (1 - t), p.z});
}

void CanvasDistanceAdjusterWithScale::start() {
  if (!targetCamera)
    if (const LevelManager* lm = LevelManager::instance.get()) targetCamera = lm->DriveCamera;
  if (object().children().empty())
    Log::warning("Canvas has no child PNG!");
  else
    pngTransform = object().children().front();
}

void CanvasDistanceAdjusterWithScale::lateUpdate() {
  const Camera* camera = targetCamera.get();
  if (!camera) return;
  const Vec3 eye = camera->transform().position();
  transform().lookAt(eye);
  const float d = distance(eye, transform().position());
  Vec3 place = defaultLocalPosition, scale = defaultPNGScale;
  if (d <= stopDistance) {
    place = closeLocalPosition;
    scale = closePNGScale;
  } else if (d <= startMoveDistance) {
    // The divisor cannot be zero: this branch needs stopDistance < d <= startMoveDistance. With
    // the defaults, d = 3.25 gives t = 0.5, a height of 0.65 and a scale of 0.8.
    const float t =
        std::clamp(1 - (d - stopDistance) / (startMoveDistance - stopDistance), 0.0f, 1.0f);
    place = lerp(defaultLocalPosition, closeLocalPosition, t);
    scale = lerp(defaultPNGScale, closePNGScale, t);
  }
  // The share of the remaining way covered in this frame, about a tenth at 60 frames per second
  // with the default speed. The clamp makes a long frame land on the goal instead of overshooting
  // it.
  const float k = std::clamp(Time::deltaTime() * smoothSpeed, 0.0f, 1.0f);
  const Vec3 at = transform().localPosition();
  transform().setLocalPosition(at + (place - at) * k);
  if (Object* png = pngTransform.get()) {
    const Vec3 s = png->transform().localScale();
    png->transform().setLocalScale(s + (scale - s) * k);
  }
}

void DistanceAdjuster::awake() {
  mainCamera = Camera::main();
  rectTransform = object();
  if (!mainCamera) {
    Log::error("DistanceAdjuster requires a Main Camera in the scene. Script disabled.");
    setEnabled(false);
    return;
  }
  if (!canvasTarget) {
    Log::error(
        "Canvas Target is not assigned. Please assign the World Space Canvas transform. Script "
        "disabled.");
    setEnabled(false);
    return;
  }
  // The rest position that every later offset is added to; it must be read before update() first
  // moves the element.
  originalLocalPosition = transform().localPosition();
}

void DistanceAdjuster::update() {
  const Camera* camera = mainCamera.get();
  const Object* canvas = canvasTarget.get();
  Object* element = rectTransform.get();
  if (!camera || !canvas || !element) return;
  // Taken to the canvas and not to the element, whose own offset would otherwise alter the result.
  const float d = distance(camera->transform().position(), canvas->transform().position());
  // With the defaults, d = 3 gives k = 0.5 and an offset of -0.75; d = 1 or less gives no offset.
  const float k = 1 - fraction(d, minCameraDistance, maxCameraProximity);
  element->transform().setLocalPosition(originalLocalPosition + Vec3{0, k * maxVerticalOffset, 0});
}
