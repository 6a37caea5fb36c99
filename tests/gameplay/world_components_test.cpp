/*
 * Tests small scene components in apps with a few hand-made objects: a sign that turns to the
 * player, cull distances by layer, a spinner, and canvases and markers that shift with the
 * camera's distance. The cases set positions, run frames or seconds and read the results back. The
 * distance cases are tables with a point at both ends and one between; two of them add equal
 * limits, where the span to divide by is zero.
 */
#include "gameplay/world_components.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/world_space_ui.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/render.h"
#include "tests/support/harness.h"

using namespace platform;

namespace {

Object& at(const std::string& name, Vec3 p, bool active = true) {
  Object& o = Object::create(name);
  o.setActive(active);
  o.transform().setPosition(p);
  return o;
}

// Degrees about the vertical: 0 faces +z and 90 faces +x.
float yaw(const Object& o) {
  return o.transform().eulerAngles().y;
}

TEST(PlayerLook, TurnsOnlyAboutTheVerticalWhileFartherThanTheStoppingDistance) {
  testing_support::Harness h;
  Object& sign = at("Sign", {0, 0, 0});
  auto& look = sign.addComponent<playerLook>();
  Object& car = at("Car", {20, 0, 0});
  look.playerObject = car;
  h.runFrames(1);
  EXPECT_NEAR(yaw(sign), 0, 1e-3f);  // exactly 20 away: keeps its rotation
  // About 31 m away and 8 m up, so a sign that also pitched would tilt its up vector.
  car.transform().setPosition({30, 8, 0});
  h.runFrames(1);
  EXPECT_NEAR(yaw(sign), 90, 1e-3f);
  EXPECT_NEAR(sign.transform().up().y, 1, 1e-5f);  // no pitch toward the raised car
  car.transform().setPosition({0, 40, 0});         // straight above: no heading to take
  h.runFrames(1);
  EXPECT_NEAR(yaw(sign), 90, 1e-3f);
}

TEST(CullDistance, TheTableAndTheFarClipPlaneForEveryOtherLayer) {
  testing_support::Harness h;
  Object& eye = at("Camera", {});
  auto& camera = eye.addComponent<Camera>();
  // Filled with a value that no layer should keep, so layers without a distance of their own have
  // to be reset as well.
  camera.layerCullDistances.fill(7);
  eye.addComponent<CullDistance>();
  h.runFrames(1);
  // The braces set all 32 entries to 0, which stands for the far clip plane; the layers named
  // below are the exceptions.
  std::array<float, 32> expected{};
  expected[10] = 60, expected[11] = 80, expected[12] = 100, expected[13] = 230;
  expected[14] = 300, expected[16] = 250, expected[18] = 300;
  EXPECT_EQ(camera.layerCullDistances, expected);
}

TEST(MoveObstacle, SpinsItsDegreesASecondOfGameTimeAboutItsOwnUp) {
  testing_support::Harness h;
  Object& spinner = at("Spinner", {});
  spinner.transform().setRotation(Quat::euler(0, 0, 90));  // lying on its side
  spinner.addComponent<moveObstacle>();
  // 2 s of real time at half scale is 1 s of game time, so the turn checked below is 5 degrees.
  Time::setTimeScale(0.5f);
  h.runFor(2);
  // A roll of 90 degrees about z carries the up axis from +y to -x. A spin about the world's
  // vertical would swing it away from there.
  const Vec3 up = spinner.transform().up();
  EXPECT_NEAR(up.x, -1, 1e-4f);  // its own up has not moved
  EXPECT_NEAR(angle(spinner.transform().rotation(), Quat::euler(0, 0, 90)), 5, 0.2f);
}

struct Sinking {
  const char* name;
  float cameraDistance;
  float minDistance, maxDistance;
  float expectedY;
};

class AdjustCanvas : public ::testing::TestWithParam<Sinking> {};

TEST_P(AdjustCanvas, SinksByDistanceFacingAwayFromTheCamera) {
  const Sinking& c = GetParam();
  testing_support::Harness h;
  Object& canvas = at("Canvas", {0, 3, 0});
  // Added before the camera exists, so the component has to find the main camera later and not at
  // its creation.
  auto& adjust = canvas.addComponent<AdjustCanvasPosition>();
  adjust.minDistance = c.minDistance;
  adjust.maxDistance = c.maxDistance;
  Object& camera = at("Main", {0, 3, -c.cameraDistance});
  camera.setTag("MainCamera");
  camera.addComponent<Camera>();
  h.runFrames(2);
  EXPECT_NEAR(canvas.transform().position().y, c.expectedY, 1e-4f);
  // Faced away from the camera as it stood before this frame's sinking.
  const Vec3 away = (Vec3{0, 3, 0} - camera.transform().position()).normalized();
  // The bound leaves room for tilt: in Near the canvas ends 1 m below the camera and 2 m off, so
  // its forward may reach only 2 / sqrt(5) = 0.894 along this line.
  EXPECT_GT(dot(canvas.transform().forward(), away), 0.85f);
  EXPECT_NEAR(canvas.transform().forward().x, 0, 1e-4f);
}

// The canvas starts at 3 and sinks by up to 1 as the camera comes near. Between: (6 - 2) / (10 -
// 2) = 0.5, so y = 2.5. Equal limits give the lowest place, even with the camera at 8, beyond
// both.
INSTANTIATE_TEST_SUITE_P(WorldSpaceUi, AdjustCanvas,
                         ::testing::Values(Sinking{"Near", 2, 2, 10, 2},
                                           Sinking{"Between", 6, 2, 10, 2.5f},
                                           Sinking{"Far", 10, 2, 10, 3},
                                           Sinking{"EqualDistances", 8, 5, 5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdjustCanvasPosition, DoesNothingWithoutACamera) {
  testing_support::Harness h;
  Object& canvas = at("Canvas", {0, 3, 0});
  canvas.addComponent<AdjustCanvasPosition>();
  h.runFrames(2);
  EXPECT_EQ(canvas.transform().position(), (Vec3{0, 3, 0}));
}

struct Approach {
  const char* name;
  Vec3 camera;
  float y, scale;
};

class MarkerScale : public ::testing::TestWithParam<Approach> {};

TEST_P(MarkerScale, EasesToItsPlaceAndImageScaleForTheDistance) {
  const Approach& c = GetParam();
  testing_support::Harness h;
  Object& marker = at("Marker", {0, 1, 0});
  // The component scales this child but moves the marker itself, so the two are read separately.
  Object& png = Object::create("Png", &marker);
  auto& adjust = marker.addComponent<CanvasDistanceAdjusterWithScale>();
  Object& eye = at("Eye", c.camera);
  adjust.targetCamera = eye.addComponent<Camera>();
  // The change is eased, so it needs time: 3 s brings it within 0.01 of its end.
  h.runFor(3);
  EXPECT_NEAR(marker.transform().localPosition().y, c.y, 0.01f);
  EXPECT_NEAR(png.transform().localScale().x, c.scale, 0.01f);
  // Above 0 means that it faces the camera's side, the reverse of the sinking canvas.
  EXPECT_GT(
      dot(marker.transform().forward(), eye.transform().position() - marker.transform().position()),
      0);
}

// Each camera stands at the height where its marker ends, so the distance at rest is the
// horizontal one. Halfway, at 3.25, gives the middle of both ranges: 0.65 between 0.3 and 1, and
// 0.8 between 0.6 and 1.
INSTANTIATE_TEST_SUITE_P(WorldSpaceUi, MarkerScale,
                         ::testing::Values(Approach{"Far", {10, 1, 0}, 1, 1},
                                           Approach{"Halfway", {3.25f, 0.65f, 0}, 0.65f, 0.8f},
                                           Approach{"Close", {1, 0.3f, 0}, 0.3f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasDistanceAdjusterWithScale, WithoutAChildItWarnsAndStillMoves) {
  testing_support::Harness h;
  Object& marker = at("Marker", {0, 1, 0});
  auto& adjust = marker.addComponent<CanvasDistanceAdjusterWithScale>();
  adjust.targetCamera = at("Eye", {1, 0.3f, 0}).addComponent<Camera>();
  h.runFor(3);
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Warning, "Canvas has no child PNG!"));
  // A missing child costs just the scaling; the height still eases to the close value.
  EXPECT_NEAR(marker.transform().localPosition().y, 0.3f, 0.01f);
}

struct Offset {
  const char* name;
  float cameraDistance;
  float minCamera, proximity;
  float expectedY;
};

class Adjuster : public ::testing::TestWithParam<Offset> {};

TEST_P(Adjuster, RisesToRestAsTheCameraNearsTheCanvas) {
  const Offset& c = GetParam();
  testing_support::Harness h;
  // Here the camera has to come first, since the component looks for it as soon as it is active.
  Object& main = at("Main", {0, 0, -c.cameraDistance});
  main.setTag("MainCamera");
  main.addComponent<Camera>();
  Object& canvas = at("Canvas", {0, 0, 0});
  Object& element = Object::create("Element", &canvas);
  // Kept inactive until its fields are set: an active element checks for its canvas at once and
  // would disable itself.
  element.setActive(false);
  element.transform().setLocalPosition({0, 2, 0});
  auto& adjust = element.addComponent<DistanceAdjuster>();
  adjust.canvasTarget = canvas;
  adjust.minCameraDistance = c.minCamera;
  adjust.maxCameraProximity = c.proximity;
  element.setActive(true);
  h.runFrames(1);
  EXPECT_NEAR(element.transform().localPosition().y, c.expectedY, 1e-4f);
}

// The element rests at 2 and its far place is 1.5 lower. Between: (5 - 3) / (5 - 1) = 0.5, so y =
// 0.5 + 0.5 * 1.5 = 1.25. Equal settings give the far place, though the camera at 0.5 is nearer
// than both.
INSTANTIATE_TEST_SUITE_P(WorldSpaceUi, Adjuster,
                         ::testing::Values(Offset{"Far", 5, 5, 1, 0.5f},
                                           Offset{"Between", 3, 5, 1, 1.25f},
                                           Offset{"Near", 1, 5, 1, 2},
                                           Offset{"EqualSettings", 0.5f, 3, 3, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DistanceAdjuster, DisablesItselfWithoutAMainCameraOrACanvas) {
  testing_support::Harness h;
  // No frame is run: the check happens while the component is being added. Camera and canvas are
  // both missing here and the camera is reported; the second element has a camera, which leaves
  // the canvas to report.
  auto& alone = at("Element", {}).addComponent<DistanceAdjuster>();
  EXPECT_FALSE(alone.enabled());
  EXPECT_TRUE(platform::headless::LogControl::contains(
      Log::Level::Error, "DistanceAdjuster requires a Main Camera in the scene. Script disabled."));
  Object& main = at("Main", {});
  main.setTag("MainCamera");
  main.addComponent<Camera>();
  auto& noCanvas = at("Element2", {}).addComponent<DistanceAdjuster>();
  EXPECT_FALSE(noCanvas.enabled());
  EXPECT_TRUE(platform::headless::LogControl::contains(
      Log::Level::Error,
      "Canvas Target is not assigned. Please assign the World Space Canvas "
      "transform. Script disabled."));
}

}  // namespace
