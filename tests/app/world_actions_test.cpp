/*
 * Plays single script lines against a small walking and driving scene, then checks both the
 * returned Progress and what happened in the world. play() parses a line, hands it to a
 * ScriptPlayer and steps the harness one frame after each poll that still reports Running, so
 * movers, timers and scene loads advance between polls. lot() supplies both scenes, and SetUp
 * builds a fresh harness and loads "Lot" before every test. Durations are measured on the app's
 * unscaled time, and objects are read back by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/script.h"
#include "gameplay/touch_input_button.h"
#include "missions/advanced_curved_path_arrow_spawner.h"
#include "platform/app.h"
#include "platform/character.h"
#include "platform/device.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "tests/support/harness.h"

using namespace platform;
using namespace runner;

namespace {

// Once switched on, hides itself (or reloads the lot) after two seconds, as a
// trigger that a walk or a drive runs into would.
struct Vanish : Component {
  bool reload = false;
  // Seconds still to run. It stays at or below zero once spent, so a mark that is to be used again
  // needs it set back to 2 first.
  float left = 2;
  void update() override {
    if ((left -= Time::deltaTime()) > 0) return;
    if (reload)
      SceneManager::loadScene("Empty");
    else
      object().setActive(false);
  }
};

// A lot with a walker, a car on the on-screen controls, a post and a gauge,
// and two far marks that go once switched on; "Empty" has none of them.
const SceneRegistry& lot() {
  // Built on the first call and kept for the whole program, because each fixture hands the
  // registry's address to its harness and must not outlive what it points to.
  static const SceneRegistry r = [] {
    SceneRegistry s;
    s.add("Lot", 0, [] {
      buildWalkingCharacter("Walker");
      Object& car = buildArcadeCar("Car");
      car.transform().setPosition({0, 0, -20});
      VehicleRegistry::registerPlayerVehicle(*car.getComponent<VehicleController>());
      Object& controls = Object::create("Controls");
      auto& touch = controls.addComponent<TouchControls>();
      // Makes a button as a child of the controls and stores it in the given slot. The slots hold
      // plain Component references, hence the upcast.
      auto hold = [&](const char* name, Ref<Component>& slot) {
        Object& o = Object::create(name, &controls);
        slot = static_cast<Component*>(&o.addComponent<TouchInputButton>());
      };
      hold("Throttle", touch.throttle);
      hold("Brake", touch.brake);
      hold("Left", touch.steerLeft);
      hold("Right", touch.steerRight);
      Object::create("Post").transform().setPosition({40, 0, 40});
      // Too far for either mover to reach within the 60 s limit that the out-of-reach test
      // expects.
      Object::create("FarAway").transform().setPosition({0, 0, 5000});
      for (const bool reload : {false, true}) {
        Object& mark = Object::create(reload ? "Reload" : "Fading");
        // Far enough that neither mover arrives within the two seconds before the mark goes, so a
        // run toward it ends because the mark vanished and not because it was reached.
        mark.transform().setPosition({0, 0, 300});
        mark.addComponent<Vanish>().reload = reload;
        // Left inactive so that the countdown begins when a test switches the mark on, not when
        // the scene loads.
        mark.setActive(false);
      }
      Object::create("FuelBar").addComponent<Image>().setFillAmount(0.25f);
      auto& route = Object::create("Route").addComponent<LineRenderer>();
      // The two ends differ in every coordinate, height included, so the logged line shows whether
      // first and last point were taken from the right places.
      route.setPositions({{1, 0.2f, 2}, {3, 0.2f, 4}, {5, 0.25f, 6}});
      Object::create("Bare").addComponent<LineRenderer>().setEnabled(false);
      auto& trail = Object::create("Trail").addComponent<AdvancedCurvedPathArrowSpawner>();
      trail.waypoints = {&Object::create("From"), &Object::create("To")};
      trail.waypoints[1]->transform().setPosition({0, 0, 10});
      trail.arrowTemplate = Template{[]() -> Object& { return Object::create("Arrow"); }};
      trail.cameraPos = trail.waypoints[0];
    });
    s.add("Empty", 1, [] { Object::create("Post"); });
    return s;
  }();
  return r;
}

class WorldActions : public ::testing::Test {
 protected:
  void SetUp() override {
    h_ = std::make_unique<testing_support::Harness>(&lot());
    h_->app().loadSceneNow("Lot");
    h_->runFrames(1);
  }

  // Plays one line to its end (or `limit` seconds of simulated time).
  Progress play(const std::string& line, double limit = 200) {
    // A line that does not parse comes back as an Error too, so a test that must tell a parse
    // failure from a failed action has to look at the message or call parseError().
    ParsedScript parsed = parseScript(line);
    if (parsed.error) return Progress::error(parsed.error->message);
    ScriptPlayer player(std::move(parsed.lines), [](const ScriptLine&) {});
    // The default of 200 s lies well above the actions' own 60 s limit, so a target out of reach
    // is reported by the action itself and not by this guard.
    const double end = h_->app().time.unscaledTime + limit;
    while (true) {
      // Polling comes before stepping, so a line that finishes at its first poll costs no
      // simulated time.
      Progress p = player.poll(h_->app());
      if (p.kind != Progress::Kind::Running) return p;
      // Shares the Unmet kind with an action's own time-out; only the message tells the two apart.
      if (h_->app().time.unscaledTime >= end) return Progress::unmet("test limit");
      h_->runFrames(1);
    }
  }
  // Gives an empty string for a line that parses, so callers compare against "" to see whether it
  // was refused.
  std::string parseError(const std::string& line) {
    ParsedScript parsed = parseScript(line);
    return parsed.error ? parsed.error->message : "";
  }

  // Dereferences the result unchecked, so the object must exist in the current scene. Inactive
  // objects are found as well, which is how the tests reach the marks before switching them on.
  static Object& named(const char* name) { return *findObjectIncludingInactive(name); }
  // Distance on the ground: heights are dropped, so a mover whose origin sits above the post's is
  // not counted as farther away.
  static float flat(Vec3 a, Vec3 b) { return distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

  std::unique_ptr<testing_support::Harness> h_;
};

TEST_F(WorldActions, WalkToStopsTheWalkerWithinAFewMetres) {
  EXPECT_EQ(play("walk-to Post").kind, Progress::Kind::Done);
  const float left =
      flat(named("Walker").transform().position(), named("Post").transform().position());
  EXPECT_LE(left, 2.5f);
  EXPECT_GT(left, 2);  // it stops on arrival rather than walking on to the post
  const Vec3 at = named("Walker").transform().position();
  // A second with no script running shows that the walker's input was let go, not merely that it
  // was near the post when the line ended.
  h_->runFor(1);
  EXPECT_LT(distance(named("Walker").transform().position(), at), 0.01f);
}

TEST_F(WorldActions, DriveToSteersThereWithTheButtonsAndStops) {
  EXPECT_EQ(play("drive-to Post").kind, Progress::Kind::Done);
  auto& car = *named("Car").getComponent<VehicleController>();
  EXPECT_LT(flat(car.transform().position(), named("Post").transform().position()), 8);
  EXPECT_LT(std::fabs(car.speed), 1.2f);
  // A button left pressed would keep acting on the car after the script line is over, so all four
  // are checked.
  for (const char* button : {"Throttle", "Brake", "Left", "Right"})
    EXPECT_FALSE(named(button).getComponent<TouchInputButton>()->isPressing) << button;
}

TEST_F(WorldActions, ATargetOutOfReachFailsTheRunAfterTheTimeLimit) {
  const double start = h_->app().time.unscaledTime;
  const Progress walked = play("walk-to FarAway");
  EXPECT_EQ(walked.kind, Progress::Kind::Unmet);
  // The limit is simulated time, so the tolerance only has to absorb the last few frames.
  EXPECT_NEAR(h_->app().time.unscaledTime - start, 60, 0.1);
  const Progress driven = play("drive-to FarAway");
  EXPECT_EQ(driven.kind, Progress::Kind::Unmet);
  EXPECT_NE(driven.message.find("FarAway"), std::string::npos);
  EXPECT_FALSE(named("Throttle").getComponent<TouchInputButton>()->isPressing);
}

TEST_F(WorldActions, WithNobodyToMoveOrNothingToReachTheLineIsAnError) {
  EXPECT_EQ(play("walk-to Nowhere").kind, Progress::Kind::Error);
  EXPECT_EQ(play("drive-to Nowhere").kind, Progress::Kind::Error);
  // "Empty" does have a Post, so from here on the errors come from the missing walker and car and
  // not from the target.
  h_->app().loadSceneNow("Empty");
  EXPECT_EQ(play("walk-to Post").kind, Progress::Kind::Error);
  const Progress p = play("drive-to Post");
  EXPECT_EQ(p.kind, Progress::Kind::Error);
  EXPECT_NE(p.message.find("no car"), std::string::npos);
}

TEST_F(WorldActions, MemorySetsWhatTheDeviceReports) {
  EXPECT_EQ(play("memory 2201").kind, Progress::Kind::Done);
  EXPECT_EQ(Device::systemMemorySize(), 2201);
  // Refused while parsing: no number, zero, a negative one, a unit suffix and a fraction. None of
  // these reaches the player.
  for (const char* bad : {"memory", "memory 0", "memory -5", "memory 2GB", "memory 1.5"})
    EXPECT_NE(parseError(bad), "") << bad;
}

TEST_F(WorldActions, LoadSceneWaitsForTheSceneAndRefusesAnUnknownOne) {
  EXPECT_EQ(play("load-scene Empty").kind, Progress::Kind::Done);
  EXPECT_EQ(SceneManager::activeSceneName(), "Empty");
  const Progress p = play("load-scene Nowhere");
  EXPECT_EQ(p.kind, Progress::Kind::Error);
  EXPECT_NE(p.message.find("Nowhere"), std::string::npos);
}

TEST_F(WorldActions, FillLogsTheGaugeOfTheNamedImage) {
  EXPECT_EQ(play("fill FuelBar").kind, Progress::Kind::Done);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info, "FuelBar fill 0.250"));
  // Post exists but carries no Image, so finding the object is not enough.
  EXPECT_EQ(play("fill Post").kind, Progress::Kind::Error);
}

TEST_F(WorldActions, WhereLogsThePositionAndHeadingOfTheNamedObject) {
  EXPECT_EQ(play("where Post").kind, Progress::Kind::Done);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info,
                                                       "Post at 40.00 0.00 40.00 facing 0.0"));
  EXPECT_EQ(play("where Nobody").kind, Progress::Kind::Error);
}

TEST_F(WorldActions, LineLogsTheRouteAndArrowsTheTrail) {
  EXPECT_EQ(play("line Route").kind, Progress::Kind::Done);
  EXPECT_TRUE(platform::headless::LogControl::contains(
      Log::Level::Info, "Route line 3 points from 1.00 0.20 2.00 to 5.00 0.25 6.00 enabled"));
  EXPECT_EQ(play("line Bare").kind, Progress::Kind::Done);
  EXPECT_TRUE(
      platform::headless::LogControl::contains(Log::Level::Info, "Bare line 0 points disabled"));
  EXPECT_EQ(play("arrows Trail").kind, Progress::Kind::Done);
  // Asked soon after the scene starts, the trail has one arrow and none built or published; after
  // five more frames all three counts stand at four.
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info,
                                                       "Trail arrows 1 built 0 published 0 on"));
  h_->runFrames(5);
  EXPECT_EQ(play("arrows Trail").kind, Progress::Kind::Done);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Info,
                                                       "Trail arrows 4 built 4 published 4 on"));
  // Covers both ways to fail for each command: an object that exists without the needed component,
  // and a name that is not in the scene.
  for (const char* line : {"line Post", "line Nowhere", "arrows Route", "arrows Nowhere"}) {
    const Progress p = play(line);
    EXPECT_EQ(p.kind, Progress::Kind::Error) << line;
    // Takes what follows the first space, so "line Post" must yield a message that mentions
    // "Post".
    EXPECT_NE(p.message.find(std::string(line).substr(std::string(line).find(' ') + 1)),
              std::string::npos)
        << p.message;
  }
}

TEST_F(WorldActions, TowardMovesForItsSecondsAndStopsQuietlyShortOfTheObject) {
  const Vec3 walkerFrom = named("Walker").transform().position();
  double start = h_->app().time.unscaledTime;
  EXPECT_EQ(play("walk-toward FarAway 3").kind, Progress::Kind::Done);
  EXPECT_NEAR(h_->app().time.unscaledTime - start, 3, 0.05);
  EXPECT_GT(distance(named("Walker").transform().position(), walkerFrom), 3);
  const Vec3 walkerAt = named("Walker").transform().position();
  h_->runFor(1);
  EXPECT_LT(distance(named("Walker").transform().position(), walkerAt), 0.01f);

  start = h_->app().time.unscaledTime;
  EXPECT_EQ(play("drive-toward FarAway 4").kind, Progress::Kind::Done);
  auto& car = *named("Car").getComponent<VehicleController>();
  // Only a lower bound, as the braking that follows the 4 s of driving takes a time that depends
  // on the car's speed.
  EXPECT_GT(h_->app().time.unscaledTime - start, 4);  // then it brakes to a stop
  EXPECT_LT(std::fabs(car.speed), 1.2f);
  // The car starts at z = -20 and FarAway lies up the z axis, so this means more than 20 units
  // covered in the right direction.
  EXPECT_GT(car.transform().position().z, 0);
  for (const char* button : {"Throttle", "Brake", "Left", "Right"})
    EXPECT_FALSE(named(button).getComponent<TouchInputButton>()->isPressing) << button;
}

// A car that nothing slows (its brake gone, no rolling loss, no drag: ice, a
// slope) ends its braking after 3 s of simulated time, at any frame rate,
// instead of holding the script for good.
TEST_F(WorldActions, BrakingThatNeverStopsTheCarEndsAfterThreeSeconds) {
  named("Walker").transform().setPosition({-60, 0, -60});  // out of the car's way
  named("Brake").setActive(false);
  auto& car = *named("Car").getComponent<VehicleController>();
  // With the brake button inactive, rolling loss and drag are the other two things that would slow
  // the car; leaving either in place could let it stop before the braking limit is reached.
  car.rollingDeceleration = 0;
  car.rigidbody()->drag = 0;
  for (const char* line : {"drive-toward FarAway 2", "drive-to Post"}) {
    SCOPED_TRACE(line);
    const double start = h_->app().time.unscaledTime;
    ASSERT_EQ(play(line).kind, Progress::Kind::Done);
    EXPECT_LT(h_->app().time.unscaledTime - start, 60);
    // Both lines are Done although the car still moves: a car that will not stop does not turn an
    // arrival or a spent time into a failure.
    EXPECT_GT(std::fabs(car.speed), 3) << "still rolling";
    for (const char* button : {"Throttle", "Left", "Right"})
      EXPECT_FALSE(named(button).getComponent<TouchInputButton>()->isPressing) << button;
  }
  // Measured with drive-toward because its driving time is fixed by the line, which leaves the
  // braking as the rest of the total.
  const double start = h_->app().time.unscaledTime;
  ASSERT_EQ(play("drive-toward FarAway 2").kind, Progress::Kind::Done);
  EXPECT_NEAR(h_->app().time.unscaledTime - start, 5, 0.05) << "2 s driving, 3 s braking";
}

TEST_F(WorldActions, TowardEndsEarlyOnceTheObjectIsReached) {
  double start = h_->app().time.unscaledTime;
  EXPECT_EQ(play("walk-toward Post 100").kind, Progress::Kind::Done);
  // Far below the 100 s granted, so the line ended by arriving and not by running out its time.
  EXPECT_LT(h_->app().time.unscaledTime - start, 60);
  EXPECT_LE(flat(named("Walker").transform().position(), named("Post").transform().position()),
            2.5f);
  start = h_->app().time.unscaledTime;
  EXPECT_EQ(play("drive-toward Post 100").kind, Progress::Kind::Done);
  EXPECT_LT(h_->app().time.unscaledTime - start, 60);
  EXPECT_LT(flat(named("Car").transform().position(), named("Post").transform().position()), 8);
}

TEST_F(WorldActions, TowardEndsWithoutFailureWhenTheObjectHidesOrTheSceneGoes) {
  for (const char* line : {"walk-toward Fading 30", "drive-toward Fading 30"}) {
    named("Fading").setActive(true);
    const double start = h_->app().time.unscaledTime;
    EXPECT_EQ(play(line).kind, Progress::Kind::Done) << line;
    // The drive ends at 2 s as well, so once the target is gone it lets go of the buttons without
    // waiting for the car to brake to a stop.
    EXPECT_NEAR(h_->app().time.unscaledTime - start, 2, 0.05) << line;
    const Vec3 walkerAt = named("Walker").transform().position();
    h_->runFor(0.5);
    EXPECT_LT(distance(named("Walker").transform().position(), walkerAt), 0.01f) << line;
    for (const char* button : {"Throttle", "Brake", "Left", "Right"})
      EXPECT_FALSE(named(button).getComponent<TouchInputButton>()->isPressing) << button;
    // Without this the spent countdown would hide the mark in its first update on the next pass,
    // and the drive would end at once instead of after 2 s.
    named("Fading").getComponent<Vanish>()->left = 2;
  }
  for (const char* line : {"walk-toward Reload 30", "drive-toward Reload 30"}) {
    // The pass before leaves "Empty" loaded, which has no mark and no movers, so the lot is loaded
    // again for each line.
    h_->app().loadSceneNow("Lot");
    h_->runFrames(1);
    named("Reload").setActive(true);
    EXPECT_EQ(play(line).kind, Progress::Kind::Done) << line;
    EXPECT_EQ(SceneManager::activeSceneName(), "Empty") << line;
  }
}

TEST_F(WorldActions, TowardNeedsTheObjectAndTheMoverWhenItStarts) {
  // Fading exists but is still inactive. A target hidden at the start is an error, while one that
  // hides on the way ends the line as Done.
  EXPECT_EQ(play("walk-toward Fading 5").kind, Progress::Kind::Error);
  EXPECT_EQ(play("drive-toward Nowhere 5").kind, Progress::Kind::Error);
  h_->app().loadSceneNow("Empty");
  EXPECT_EQ(play("walk-toward Post 5").kind, Progress::Kind::Error);
  EXPECT_EQ(play("drive-toward Post 5").kind, Progress::Kind::Error);
}

}  // namespace
