#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/harness.h"

using namespace platform;
using Calls = std::vector<std::string>;

namespace {

Calls g_log;

// Logs every contact as "<receiver> <kind> <other object>".
struct Recorder : Component {
  std::function<void(Recorder&, Collider&)> onEnter;
  std::vector<Collision> hits;
  void onTriggerEnter(Collider& c) override {
    g_log.push_back(object().name() + " enter " + c.object().name());
    if (onEnter) onEnter(*this, c);
  }
  void onTriggerStay(Collider& c) override {
    g_log.push_back(object().name() + " stay " + c.object().name());
  }
  void onTriggerExit(Collider& c) override {
    g_log.push_back(object().name() + " exit " + c.object().name());
  }
  void onCollisionEnter(const Collision& c) override {
    g_log.push_back(object().name() + " hit " + c.object->name());
    hits.push_back(c);
  }
};

// One frame of exactly one physics step.
void step(testing_support::Harness& h, int n = 1) {
  for (int i = 0; i < n; ++i) h.app().step(0.02f);
}

// Steps once and returns what was logged in that step.
Calls stepLog(testing_support::Harness& h) {
  g_log.clear();
  step(h);
  return g_log;
}

Object& make(const std::string& name, Vec3 position, int layer = 0, Object* parent = nullptr) {
  Object& o = Object::create(name, parent);
  o.transform().setPosition(position);
  o.setLayer(layer);
  return o;
}

BoxCollider& box(Object& o, Vec3 size = Vec3::one(), bool trigger = false) {
  auto& b = o.addComponent<BoxCollider>();
  b.size = size;
  b.isTrigger = trigger;
  return b;
}

Rigidbody& floatingBody(Object& o, Vec3 velocity = {}) {
  auto& rb = o.addComponent<Rigidbody>();
  rb.useGravity = false;
  rb.velocity = velocity;
  return rb;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  testing_support::Harness h;
};

// A body (collider on a child) drives through a trigger: enter, stays, exit,
// on both sides, and also on the body's own object. The trigger's recorder is
// disabled: contacts reach it anyway.
TEST_F(PhysicsTest, BodyThroughTriggerEntersStaysExits) {
  Object& gate = make("gate", {0, 5, 0});
  box(gate, {3, 3, 3}, true);
  gate.addComponent<Recorder>().setEnabled(false);
  Object& car = make("car", {-3.1f, 5, 0});
  floatingBody(car, {10, 0, 0});
  car.addComponent<Recorder>();
  Object& bumper = make("bumper", {-3.1f, 5, 0}, 0, &car);
  bumper.addComponent<SphereCollider>();
  bumper.addComponent<Recorder>();

  Calls expected, got;
  auto all = [&](int k, const std::string& what) {
    for (const char* line : {"gate % bumper", "bumper % gate", "car % gate"}) {
      std::string s = line;
      s.replace(s.find('%'), 1, what);
      expected.push_back(std::to_string(k) + " " + s);
    }
  };
  // Sphere of radius 0.5 moving 0.2 per step against a box reaching to x = ±1.5.
  all(6, "enter");
  for (int k = 7; k <= 25; ++k) all(k, "stay");
  all(26, "exit");
  for (int k = 1; k <= 32; ++k)
    for (const std::string& line : stepLog(h)) got.push_back(std::to_string(k) + " " + line);
  EXPECT_EQ(got, expected);
}

struct PairCase {
  const char* name;
  bool firstHasBody;
  bool secondOnChildOfFirst;
  bool reported;
};

class PairFilter : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairFilter, ReportsOnlyPairsWithABodyAcrossTwoBodies) {
  const PairCase& c = GetParam();
  Object& first = make("first", {0, 5, 0});
  box(first);
  first.addComponent<Recorder>();
  if (c.firstHasBody) floatingBody(first);
  Object& second = make("second", {0, 5, 0.5f}, 0, c.secondOnChildOfFirst ? &first : nullptr);
  box(second, Vec3::one(), true);
  second.addComponent<Recorder>();
  step(h, 3);
  EXPECT_EQ(!g_log.empty(), c.reported) << ::testing::PrintToString(g_log);
}

INSTANTIATE_TEST_SUITE_P(Physics, PairFilter,
                         ::testing::Values(PairCase{"TwoStaticColliders", false, false, false},
                                           PairCase{"TwoCollidersOfOneBody", true, true, false},
                                           PairCase{"BodyAgainstStatic", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A visitor resting inside a trigger.
class TriggerVisit : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    gate = &make("gate", {0, 5, 0});
    box(*gate, {2, 2, 2}, true);
    gateRecorder = &gate->addComponent<Recorder>();
    visitor = &make("visitor", {0, 5, 0});
    floatingBody(*visitor);
    visitorBox = &box(*visitor);
    visitor->addComponent<Recorder>();
  }
  const Calls enters{"gate enter visitor", "visitor enter gate"};
  const Calls stays{"gate stay visitor", "visitor stay gate"};
  Object* gate = nullptr;
  Object* visitor = nullptr;
  Recorder* gateRecorder = nullptr;
  BoxCollider* visitorBox = nullptr;
};

TEST_F(TriggerVisit, SwitchingOffSendsNoExitAndBackOnEntersAfresh) {
  EXPECT_EQ(stepLog(h), enters);
  EXPECT_EQ(stepLog(h), stays);

  visitor->setActive(false);
  EXPECT_EQ(stepLog(h), Calls{});
  visitor->setActive(true);
  EXPECT_EQ(stepLog(h), enters);

  // Off and on again between two steps still counts as a new visit.
  visitor->setActive(false);
  visitor->setActive(true);
  EXPECT_EQ(stepLog(h), enters);

  visitorBox->setEnabled(false);
  EXPECT_EQ(stepLog(h), Calls{});
  visitorBox->setEnabled(true);
  EXPECT_EQ(stepLog(h), enters);

  // The trigger's own collider, too: a spot that hides under a car and comes back.
  BoxCollider& gateBox = *gate->getComponent<BoxCollider>();
  gateBox.setEnabled(false);
  EXPECT_EQ(stepLog(h), Calls{});
  EXPECT_EQ(stepLog(h), Calls{});
  gateBox.setEnabled(true);
  EXPECT_EQ(stepLog(h), enters);
  EXPECT_EQ(stepLog(h), stays);

  // Switched off while inside, moved out, back on: nothing to report.
  visitor->setActive(false);
  visitor->transform().setPosition({10, 5, 0});
  visitor->setActive(true);
  EXPECT_EQ(stepLog(h), Calls{});

  visitor->transform().setPosition({0, 5, 0});
  EXPECT_EQ(stepLog(h), enters);
  visitor->transform().setPosition({10, 5, 0});
  EXPECT_EQ(stepLog(h), (Calls{"gate exit visitor", "visitor exit gate"}));
  visitor->transform().setPosition({0, 5, 0});
  EXPECT_EQ(stepLog(h), enters);

  destroy(*gate);
  EXPECT_EQ(stepLog(h), Calls{});
  EXPECT_EQ(stepLog(h), Calls{});
}

// The gate's second recorder hears nothing either: the visitor has gone.
TEST_F(TriggerVisit, HandlerSwitchingTheVisitorOffEndsItsContactQuietly) {
  gateRecorder->onEnter = [&](Recorder&, Collider& other) { other.object().setActive(false); };
  gate->addComponent<Recorder>();
  EXPECT_EQ(stepLog(h), Calls{"gate enter visitor"});
  EXPECT_EQ(stepLog(h), Calls{});
  visitor->setActive(true);
  EXPECT_EQ(stepLog(h), Calls{"gate enter visitor"});
}

// One collider leaves as another enters: exits go first, so a handler that
// flags "occupied" on enter and clears it on exit ends the step occupied.
TEST_F(TriggerVisit, ExitsBeforeEntersInOneStep) {
  visitor->transform().setPosition({10, 5, 0});
  Object& other = make("other", {0, 5, 0});
  floatingBody(other);
  box(other);
  EXPECT_EQ(stepLog(h), (Calls{"gate enter other"}));
  visitor->transform().setPosition({0, 5, 0});
  other.transform().setPosition({10, 5, 0});
  EXPECT_EQ(stepLog(h), (Calls{"gate exit other", "gate enter visitor", "visitor enter gate"}));
}

// A pickup that destroys itself is collected once, even when two colliders of
// the same car reach it in the same step.
TEST_F(PhysicsTest, SelfDestroyingPickupIsTouchedOnce) {
  Object& pickup = make("pickup", {0, 5, 0});
  box(pickup, Vec3::one(), true);
  int collected = 0;
  pickup.addComponent<Recorder>().onEnter = [&](Recorder& r, Collider&) {
    ++collected;
    destroy(r.object());
  };
  Object& car = make("car", {0, 5, 0});
  floatingBody(car);
  box(make("front", {0, 5, 0.3f}, 0, &car));
  box(make("back", {0, 5, -0.3f}, 0, &car));
  step(h, 3);
  EXPECT_EQ(collected, 1);
}

struct HitCase {
  const char* name;
  Vec3 velocityA;
  bool bHasBody;
  Vec3 velocityB;
  float relativeSpeed;
};

class CollisionEnter : public PhysicsTest, public ::testing::WithParamInterface<HitCase> {};

// Solid boxes close in and stop against each other: one collision enter per
// side, carrying the other side and the relative speed they met with.
TEST_P(CollisionEnter, OncePerSideWithRelativeSpeed) {
  const HitCase& c = GetParam();
  Object& a = make("a", {-2, 5, 0});
  box(a);
  Rigidbody& bodyA = floatingBody(a, c.velocityA);
  auto& recA = a.addComponent<Recorder>();
  Object& b = make("b", {0, 5, 0});
  box(b);
  Rigidbody* bodyB = c.bHasBody ? &floatingBody(b, c.velocityB) : nullptr;
  auto& recB = b.addComponent<Recorder>();
  step(h, 100);

  EXPECT_EQ(g_log, (Calls{"a hit b", "b hit a"}));
  ASSERT_EQ(recA.hits.size(), 1u);
  ASSERT_EQ(recB.hits.size(), 1u);
  const Collision& seenByA = recA.hits[0];
  EXPECT_EQ(seenByA.object, &b);
  EXPECT_EQ(seenByA.rigidbody, bodyB);
  EXPECT_NEAR(seenByA.relativeSpeed, c.relativeSpeed, 1e-4f);
  EXPECT_NEAR(seenByA.relativeVelocity.x, c.velocityA.x - c.velocityB.x, 1e-4f);
  const Collision& seenByB = recB.hits[0];
  EXPECT_EQ(seenByB.object, &a);
  EXPECT_EQ(seenByB.rigidbody, &bodyA);
  EXPECT_EQ(seenByB.collider, a.getComponent<Collider>());
  EXPECT_NEAR(seenByB.relativeSpeed, c.relativeSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, CollisionEnter,
                         ::testing::Values(HitCase{"IntoStatic", {4, 0, 0}, false, {}, 4},
                                           HitCase{"HeadOn", {3, 0, 0}, true, {-2, 0, 0}, 5},
                                           HitCase{"FromBehind", {6, 0, 0}, true, {2, 0, 0}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  int mask;
  QueryTriggers triggers;
  const char* hit;  // null: nothing
  float distance;
  Vec3 normal;
};

class Raycast : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycast, NearestHitThroughMaskAndTriggerFilter) {
  const RayCase& c = GetParam();
  box(make("hidden", {0, 0, 1.5f}, kIgnoreRaycastLayer));
  box(make("ghost", {0, 0, 3}, 10), Vec3::one(), true);
  box(make("near", {0, 0, 5}, 8));
  box(make("far", {0, 0, 10}, 9));
  Object& ball = make("ball", {0, 0, 15}, 8);
  ball.transform().setLocalScale({1, 3, 1});  // radius 1.5
  ball.addComponent<SphereCollider>();
  Object& diamond = make("diamond", {5, 0, 0}, 11);
  diamond.transform().setEulerAngles({0, 45, 0});
  box(diamond);

  RaycastHit hit;
  bool found = Physics::raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
  ASSERT_EQ(found, c.hit != nullptr);
  if (!found) return;
  EXPECT_EQ(hit.object->name(), c.hit);
  EXPECT_EQ(hit.collider, hit.object->getComponent<Collider>());
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  Vec3 point = c.origin + c.direction.normalized() * c.distance;
  EXPECT_NEAR(distance(hit.point, point), 0, 1e-4f);
  EXPECT_NEAR(distance(hit.normal, c.normal), 0, 1e-4f);
}

constexpr float kInf = Physics::kInfinity;
constexpr QueryTriggers kHitTriggers = QueryTriggers::Collide;
constexpr float kHalfRoot2 = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Physics, Raycast,
    ::testing::Values(
        RayCase{"DefaultSkipsIgnoreLayerHitsTrigger",
                {0, 0, 0},
                {0, 0, 1},
                kInf,
                kDefaultRaycastLayers,
                kHitTriggers,
                "ghost",
                2.5f,
                {0, 0, -1}},
        RayCase{"AllLayers",
                {0, 0, 0},
                {0, 0, 1},
                kInf,
                kAllLayers,
                kHitTriggers,
                "hidden",
                1,
                {0, 0, -1}},
        RayCase{"TriggersIgnored",
                {0, 0, 0},
                {0, 0, 1},
                kInf,
                kDefaultRaycastLayers,
                QueryTriggers::Ignore,
                "near",
                4.5f,
                {0, 0, -1}},
        RayCase{"MaskPicksFar",
                {0, 0, 0},
                {0, 0, 2},
                kInf,
                1 << 9,
                kHitTriggers,
                "far",
                9.5f,
                {0, 0, -1}},
        RayCase{"TooShort", {0, 0, 0}, {0, 0, 1}, 9, 1 << 9, kHitTriggers, nullptr, 0, {}},
        RayCase{"StartInsideIgnoresIt",
                {0, 0, 5},
                {0, 0, 1},
                kInf,
                1 << 8,
                kHitTriggers,
                "ball",
                8.5f,
                {0, 0, -1}},
        RayCase{"StartInsideSphere",
                {0, 0, 15},
                {0, 0, -1},
                kInf,
                1 << 8,
                kHitTriggers,
                "near",
                9.5f,
                {0, 0, 1}},
        RayCase{"ScaledSphereFromBehind",
                {0, 0, 20},
                {0, 0, -1},
                kInf,
                1 << 8,
                kHitTriggers,
                "ball",
                3.5f,
                {0, 0, 1}},
        RayCase{"RotatedBoxFace",
                {0, 0, 0.2f},
                {1, 0, 0},
                kInf,
                1 << 11,
                kHitTriggers,
                "diamond",
                5 - kHalfRoot2 + 0.2f,
                {-kHalfRoot2, 0, kHalfRoot2}},
        RayCase{
            "PointingAway", {0, 0, 0}, {0, 0, -1}, kInf, kAllLayers, kHitTriggers, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverlapCase {
  const char* name;
  Vec3 center;
  float radius;
  int mask;
  QueryTriggers triggers;
  Calls found;
};

class OverlapSphere : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSphere, FindsTouchedCollidersInCreationOrder) {
  const OverlapCase& c = GetParam();
  box(make("a", {0, 0, 0}, 8));
  make("b", {3, 0, 0}, 9).addComponent<SphereCollider>();
  box(make("c", {0, 0, 3}, 8), Vec3::one(), true);
  Object& d = make("d", {-3, 0, 0}, 8);
  d.transform().setEulerAngles({0, 45, 0});
  box(d);
  Object& off = make("off", {0, 0, 0}, 8);
  box(off);
  off.setActive(false);

  Calls names;
  for (Collider* col : Physics::overlapSphere(c.center, c.radius, c.mask, c.triggers))
    names.push_back(col->object().name());
  EXPECT_EQ(names, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapSphere,
    ::testing::Values(
        OverlapCase{"BetweenTwo", {1.5f, 0, 0}, 1.1f, kAllLayers, kHitTriggers, {"a", "b"}},
        OverlapCase{"MaskedToLayer9", {1.5f, 0, 0}, 1.1f, 1 << 9, kHitTriggers, {"b"}},
        OverlapCase{"TriggerIncluded", {0, 0, 1.5f}, 1.1f, kAllLayers, kHitTriggers, {"a", "c"}},
        OverlapCase{"TriggerIgnored", {0, 0, 1.5f}, 1.1f, kAllLayers, QueryTriggers::Ignore, {"a"}},
        OverlapCase{"NearACornerButOutside", {0.9f, 0.9f, 0}, 0.5f, kAllLayers, kHitTriggers, {}},
        OverlapCase{"RotatedCorner", {-2, 0, 0}, 0.35f, kAllLayers, kHitTriggers, {"d"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FallCase {
  const char* name;
  std::function<Rigidbody&(Object&)> build;  // the object starts at y = 5
  float restY;
};

class Falling : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, RestsWithLowestPointOnTheGround) {
  const FallCase& c = GetParam();
  Object& o = make("body", {0, 5, 0});
  Rigidbody& rb = c.build(o);
  step(h, 150);
  EXPECT_NEAR(o.transform().position().y, c.restY, 1e-4f);
  EXPECT_EQ(rb.velocity.y, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Falling,
    ::testing::Values(FallCase{"Box",
                               [](Object& o) -> Rigidbody& {
                                 box(o);
                                 return o.addComponent<Rigidbody>();
                               },
                               0.5f},
                      FallCase{"TiltedBox",
                               [](Object& o) -> Rigidbody& {
                                 o.transform().setEulerAngles({0, 0, 45});
                                 box(o);
                                 return o.addComponent<Rigidbody>();
                               },
                               kHalfRoot2},
                      // Child at +1, scale 2: sphere centre at +2, radius 1; a trigger lower
                      // down does not hold the body up.
                      FallCase{"ScaledSphereOnChild",
                               [](Object& o) -> Rigidbody& {
                                 Object& child = make("child", {0, 6, 0}, 0, &o);
                                 child.transform().setLocalScale({2, 2, 2});
                                 child.addComponent<SphereCollider>().center = {0, 0.5f, 0};
                                 box(make("low", {0, 0, 0}, 0, &o), Vec3::one(), true);
                                 return o.addComponent<Rigidbody>();
                               },
                               -1},
                      FallCase{"NoCollider",
                               [](Object& o) -> Rigidbody& { return o.addComponent<Rigidbody>(); },
                               0},
                      FallCase{"Kinematic",
                               [](Object& o) -> Rigidbody& {
                                 box(o);
                                 auto& rb = o.addComponent<Rigidbody>();
                                 rb.isKinematic = true;
                                 return rb;
                               },
                               5},
                      FallCase{"NoGravity",
                               [](Object& o) -> Rigidbody& {
                                 box(o);
                                 auto& rb = o.addComponent<Rigidbody>();
                                 rb.useGravity = false;
                                 return rb;
                               },
                               5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesGravityDragAndMoves) {
  Object& o = make("body", {0, 100, 0});
  Rigidbody& rb = o.addComponent<Rigidbody>();
  rb.mass = 2;
  step(h);
  EXPECT_NEAR(rb.velocity.y, kGravity * 0.02f, 1e-5f);
  EXPECT_NEAR(o.transform().position().y, 100 + kGravity * 0.02f * 0.02f, 1e-4f);

  rb.velocity = {};
  rb.addForce({0, 10, 0}, ForceMode::Impulse);
  EXPECT_EQ(rb.velocity, Vec3(0, 5, 0));
  rb.addForce({0, 10, 0}, ForceMode::VelocityChange);
  EXPECT_EQ(rb.velocity, Vec3(0, 15, 0));

  rb.useGravity = false;
  rb.velocity = {10, 0, 0};
  rb.drag = 1;
  step(h);
  EXPECT_NEAR(rb.velocity.x, 10 / 1.02f, 1e-4f);

  // A kinematic body moves only when told, at the next step.
  rb.isKinematic = true;
  rb.movePosition({1, 2, 3});
  EXPECT_NE(rb.position(), Vec3(1, 2, 3));
  step(h);
  EXPECT_EQ(rb.position(), Vec3(1, 2, 3));
  step(h);
  EXPECT_EQ(rb.position(), Vec3(1, 2, 3));
}

}  // namespace

namespace {

// Solid response ---------------------------------------------------------------

struct StopCase {
  const char* name;
  bool wallHasBody;
  bool wallKinematic;
  float wallMoves;  // along x by the end
};

class SolidStop : public PhysicsTest, public ::testing::WithParamInterface<StopCase> {};

// A body driven at a wall every step, as a throttle would: it ends at the
// wall's face, its one collision enter reads the speed it hit with, and the
// speed into the wall is gone after the step. A resting body of the same mass
// takes half of each push.
TEST_P(SolidStop, ABodyDrivenIntoASolidStopsAtItsFace) {
  const StopCase& c = GetParam();
  Object& wall = make("wall", {3, 5, 0});
  box(wall, {1, 4, 4});
  auto& wallRecorder = wall.addComponent<Recorder>();
  Rigidbody* wallBody = nullptr;
  if (c.wallHasBody) {
    wallBody = &floatingBody(wall);
    wallBody->isKinematic = c.wallKinematic;
  }
  Object& car = make("car", {0, 5, 0});
  box(car);
  Rigidbody& rb = floatingBody(car);
  float seenSpeed = 0;
  struct Reader : Component {
    Rigidbody* body = nullptr;
    float* seen = nullptr;
    void onCollisionEnter(const Collision&) override { *seen = body->velocity.x; }
  };
  auto& reader = car.addComponent<Reader>();
  reader.body = &rb;
  reader.seen = &seenSpeed;
  for (int i = 0; i < 40; ++i) {
    rb.velocity = {10, 0, 0};
    step(h);
  }
  ASSERT_EQ(wallRecorder.hits.size(), 1u);
  EXPECT_NEAR(wallRecorder.hits[0].relativeSpeed, 10, 1e-4f);
  EXPECT_EQ(seenSpeed, 10) << "handlers see the speed before the push-out";
  EXPECT_NEAR(rb.velocity.x, 0, 1e-4f);
  const float wallX = wall.transform().position().x;
  EXPECT_NEAR(wallX, 3 + c.wallMoves, 0.3f);
  EXPECT_LE(car.transform().position().x, wallX - 1 + 1e-3f) << "outside the wall";
  EXPECT_TRUE(Physics::touching(*car.getComponent<Collider>(), *wall.getComponent<Collider>()));
}

INSTANTIATE_TEST_SUITE_P(Physics, SolidStop,
                         ::testing::Values(StopCase{"Static", false, false, 0},
                                           StopCase{"Kinematic", true, true, 0},
                                           // 0.2 m a step, 2 m apart: 30 steps pushing, half each.
                                           StopCase{"RestingBody", true, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Triggers neither push nor are pushed, and a body's own colliders never
// push it.
TEST_F(PhysicsTest, TriggersAndABodysOwnCollidersDoNotPush) {
  box(make("gate", {0, 5, 0}), {2, 2, 2}, true);
  Object& car = make("car", {0, 5, 0});
  box(car);
  box(make("bumper", {0.5f, 5, 0}, 0, &car));
  floatingBody(car);
  step(h, 5);
  EXPECT_EQ(car.transform().position(), Vec3(0, 5, 0));
}

// Where a script moves a static collider, contacts and queries find it: a
// query at once, a contact from the next step.
TEST_F(PhysicsTest, AStaticColliderMovedByAScriptIsSeenWhereItWent) {
  Object& gate = make("gate", {20, 5, 0});
  box(gate, {2, 2, 2}, true);
  gate.addComponent<Recorder>();
  Object& visitor = make("visitor", {0, 5, 0});
  floatingBody(visitor);
  box(visitor);
  step(h, 3);
  EXPECT_TRUE(g_log.empty());
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, -10}, {0, 0, 1}, hit, Physics::kInfinity, kAllLayers));
  EXPECT_EQ(hit.object, &visitor);

  gate.transform().setPosition({0, 5, -4});
  ASSERT_TRUE(Physics::raycast({0, 5, -10}, {0, 0, 1}, hit, Physics::kInfinity, kAllLayers));
  EXPECT_EQ(hit.object, &gate);
  gate.transform().setPosition({0, 5, 0});
  EXPECT_EQ(stepLog(h), Calls{"gate enter visitor"});
  gate.transform().setPosition({0, 5, 30});
  EXPECT_EQ(stepLog(h), Calls{"gate exit visitor"});
}

// A box that moves inside the room the broadphase keeps for it is not passed
// on; switched off and on again there (a fresh pair search), the search must
// start from where the box is, not from the last box passed on: a creeping
// body, stopped and set touching a trigger, is switched off and on.
TEST_F(PhysicsTest, AColliderSwitchedBackOnFindsPairsWhereItIsNow) {
  Object& gate = make("gate", {1.2f, 5, 0});
  const BoxCollider& gateBox = box(gate, Vec3::one(), true);
  gate.addComponent<Recorder>();
  Object& car = make("car", {0, 5, 0});
  Rigidbody& rb = floatingBody(car, {0.5f, 0, 0});  // 1 cm a step
  BoxCollider& body = box(car);
  step(h, 10);
  EXPECT_TRUE(g_log.empty()) << "ten centimetres apart";
  rb.velocity = {};
  car.transform().setPosition({0.2f, 5, 0});
  EXPECT_TRUE(Physics::touching(body, gateBox));
  body.setEnabled(false);
  body.setEnabled(true);
  EXPECT_EQ(stepLog(h), Calls{"gate enter car"});
}

// Rays ask only their layers' colliders: an object that changes layer, or
// moves far while a ray looks on, is found on its new layer and at its new
// place only; equal hits on different layers go to the collider made first.
TEST_F(PhysicsTest, RaysFindCollidersOnTheirCurrentLayerAndPlace) {
  Object& second = make("second", {3, 0, 5}, 13);
  box(second);
  Object& first = make("first", {0, 0, 5}, 11);
  box(first);
  Object& mover = make("mover", {0, 0, 20}, 11);
  box(mover);
  step(h, 1);
  auto hitBy = [](Vec3 origin, int mask) -> std::string {
    RaycastHit hit;
    return Physics::raycast(origin, {0, 0, 1}, hit, 50, mask) ? hit.object->name() : "";
  };
  EXPECT_EQ(hitBy({0, 0, 0}, 1 << 11), "first");
  EXPECT_EQ(hitBy({0, 0, 0}, 1 << 12), "");
  first.setLayer(12);
  EXPECT_EQ(hitBy({0, 0, 0}, 1 << 11), "mover");
  EXPECT_EQ(hitBy({0, 0, 0}, 1 << 12), "first");
  step(h, 1);
  EXPECT_EQ(hitBy({0, 0, 0}, 1 << 12), "first");
  second.transform().setPosition({0, 0, 5});
  EXPECT_EQ(hitBy({0, 0, 0}, 1 << 12 | 1 << 13), "second") << "made first, on another layer";
  for (float x : {0.4f, 3.0f, 40.0f}) {  // inside and far beyond its tree box
    mover.transform().setPosition({x, 0, 20});
    EXPECT_EQ(hitBy({x, 0, 10}, 1 << 11), "mover") << x;
    EXPECT_EQ(hitBy({0, 0, 10}, 1 << 11), x < 0.5f ? "mover" : "") << x;
    step(h, 1);
  }
}

// A body's place for rays is stretched along its velocity: it must be found
// where it is whether it drives on, backs up against its speed, is set down
// far away, or carries a speed that is no number at all or beyond reach.
TEST_F(PhysicsTest, RaysFindABodyWhereverItsSpeedSaysItGoes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    Vec3 velocity;
    float step;  // m along z each frame, against the velocity where negative
  } cases[] = {
      {"on", {0, 0, 30}, 0.5f},  {"backing", {0, 0, 30}, -0.5f}, {"set down", {0, 0, 30}, 60},
      {"nan", {nan, 0, nan}, 1}, {"inf", {0, inf, -inf}, -1},    {"huge", {1e30f, 0, 0}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object& mover = make(c.name, {0, 0, 0}, 11);
    Rigidbody& rb = floatingBody(mover);
    rb.isKinematic = true;  // it stays where it is set
    box(mover);
    rb.velocity = c.velocity;
    for (int frame = 1; frame <= 8; ++frame) {
      const float z = c.step * static_cast<float>(frame);
      mover.transform().setPosition({0, 0, z});
      RaycastHit hit;
      ASSERT_TRUE(Physics::raycast({0, 0, z - 3}, {0, 0, 1}, hit, 5, 1 << 11)) << frame;
      EXPECT_EQ(hit.object, &mover);
      EXPECT_FLOAT_EQ(hit.distance, 2.5f);
      step(h, 1);
    }
    mover.setActive(false);
  }
}

// A moving collider keeps the parts of its shape that did not change: what
// did (size, centre, scale, turn, radius) reaches the ray at its next move.
TEST_F(PhysicsTest, AMovingColliderTakesUpAChangeOfShapeAtItsNextMove) {
  const struct {
    const char* name;
    std::function<void(Object&, Collider&)> change;
    float near;  // the face the ray meets, behind the object's origin
  } cases[] = {
      {"as it was", [](Object&, Collider&) {}, 1.5f},
      {"size", [](Object&, Collider& c) { static_cast<BoxCollider&>(c).size.z = 2; }, 1},
      {"centre",
       [](Object&, Collider& c) {
         c.center = {0, 0, -1};
       },
       2.5f},
      {"scale",
       [](Object& o, Collider&) {
         o.transform().setLocalScale({1, 1, 2});
       },
       3},
      {"turn",
       [](Object& o, Collider&) {
         o.transform().setEulerAngles({0, 90, 0});
       },
       0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object& o = make(c.name, {0, 5, 10}, 11);
    floatingBody(o, {0, 0, 6});
    box(o, {1, 1, 3});
    step(h, 3);
    c.change(o, *o.getComponent<Collider>());
    step(h, 1);  // moved by 10 cm
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, 0, 1}, hit, 50, 1 << 11));
    EXPECT_NEAR(hit.distance, o.transform().position().z - c.near, 1e-4f);
    o.setActive(false);
  }
  // A sphere's radius, likewise.
  Object& ball = make("ball", {0, 5, 10}, 11);
  floatingBody(ball, {0, 0, 6});
  auto& sphere = ball.addComponent<SphereCollider>();
  step(h, 3);
  sphere.radius = 2;
  step(h, 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, 0, 1}, hit, 50, 1 << 11));
  EXPECT_NEAR(hit.distance, ball.transform().position().z - 2, 1e-4f);
}

// Bodies at rest are kept in the broadphase's moving tree step after step:
// some taken away on the way (first, middle, last made), the others still meet
// a gate swept over them, in order, and go on to leave it.
TEST_F(PhysicsTest, BodiesAtRestStayFoundAsOthersAreTakenAway) {
  std::vector<Object*> cars;
  for (int i = 0; i < 6; ++i) {
    Object& car = make("car" + std::to_string(i), {float(i) * 3, 5, 0});
    floatingBody(car);
    box(car);
    cars.push_back(&car);
  }
  step(h, 5);
  for (int i : {0, 2, 5}) destroy(*cars[static_cast<size_t>(i)]);
  step(h, 5);
  Object& gate = make("gate", {7.5f, 5, 20});
  box(gate, {20, 1, 1}, true);
  gate.addComponent<Recorder>();
  step(h, 3);
  gate.transform().setPosition({7.5f, 5, 0});
  EXPECT_EQ(stepLog(h), (Calls{"gate enter car1", "gate enter car3", "gate enter car4"}));
  destroy(*cars[3]);
  step(h, 2);
  gate.transform().setPosition({7.5f, 5, 20});
  EXPECT_EQ(stepLog(h), (Calls{"gate exit car1", "gate exit car4"}));
}

// A ray cut to the distance of its hit still makes it, and one a centimetre
// shorter does not: square on, on a turned box's corner, skimming along a
// face, up into a body, down onto a sphere.
TEST_F(PhysicsTest, AShortRayReachesJustAsFarAsALongOne) {
  Object& wall = make("wall", {0, 5, 10}, 11);
  box(wall, {4, 4, 1});
  Object& post = make("post", {10, 5, 10}, 11);
  post.transform().setEulerAngles({0, 45, 0});
  box(post);
  Object& car = make("car", {-10, 5, 10}, 11);
  floatingBody(car);
  box(car);
  Object& ball = make("ball", {20, 5, 10}, 11);
  ball.addComponent<SphereCollider>().radius = 1;
  step(h, 1);
  const struct {
    const char* name;
    Vec3 origin, direction;
    Object* hits;
  } cases[] = {
      {"square on", {0, 5, 0}, {0, 0, 1}, &wall}, {"corner", {10, 5, 0}, {0, 0, 1}, &post},
      {"skimming", {2, 5, 0}, {0, 0, 1}, &wall},  {"up", {-10, 0, 10}, {0, 1, 0}, &car},
      {"down", {20, 9, 10}, {0, -1, 0}, &ball},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit far, near;
    ASSERT_TRUE(Physics::raycast(c.origin, c.direction, far, 50, 1 << 11));
    EXPECT_EQ(far.object, c.hits);
    ASSERT_TRUE(Physics::raycast(c.origin, c.direction, near, far.distance, 1 << 11));
    EXPECT_EQ(near.collider, far.collider);
    EXPECT_EQ(near.distance, far.distance);
    EXPECT_FALSE(Physics::raycast(c.origin, c.direction, far.distance - 0.01f, 1 << 11));
  }
}

// Enters go in the order the colliders were registered, whatever the shape of
// the broadphase's trees: a body in a crowd of triggers registered far from
// their places in space.
TEST_F(PhysicsTest, ContactsComeInRegistrationOrderAcrossACrowdedScene) {
  Calls expected;
  for (int i = 0; i < 400; ++i) {
    const int k = (i * 7919) % 400;  // a scattered walk over a 20 x 20 grid
    std::string name = "t";          // built in two steps: GCC 12 warns falsely on "t" + string
    name += std::to_string(i);
    Object& o = make(name, {float(k % 20) * 3, 5, float(k / 20) * 3});
    box(o, {2.9f, 2, 2.9f}, true);
    o.addComponent<Recorder>();
    if (k % 20 < 2 && k / 20 < 2) expected.push_back(o.name() + " enter car");
  }
  Object& car = make("car", {1.5f, 5, 1.5f});
  floatingBody(car);
  box(car, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(stepLog(h), expected);

  // A ray down the crowd hits the nearest, the one it does not start inside.
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({-10, 5, 30}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.object->transform().position(), Vec3(0, 5, 30));
  EXPECT_NEAR(hit.distance, 10 - 1.45f, 1e-4f);
  // A short one, which walks the trees by its own box, finds the same; and
  // from above, going down, the one under it.
  RaycastHit near;
  ASSERT_TRUE(Physics::raycast({-10, 5, 30}, {1, 0, 0}, near, 12));
  EXPECT_EQ(near.collider, hit.collider);
  ASSERT_TRUE(Physics::raycast({31, 9, 40}, {0, -1, 0}, near, 5));
  EXPECT_EQ(near.object->transform().position(), Vec3(30, 5, 39));
  EXPECT_NEAR(near.distance, 3, 1e-4f);
}

}  // namespace

namespace {

// The body a collider belongs to follows the hierarchy: put under a body, a
// trigger is that body's own (its contact with the body ends, as any pair that
// stops touching; it is carried along and meets others for the body); taken
// out again, it meets the body afresh.
TEST_F(PhysicsTest, AColliderReparentedUnderABodyBelongsToIt) {
  Object& car = make("car", {0, 5, 0});
  Rigidbody& rb = floatingBody(car);
  box(car);
  car.addComponent<Recorder>();
  Object& tag = make("tag", {0, 5, 0});
  box(tag, Vec3::one(), true);
  tag.addComponent<Recorder>();
  EXPECT_EQ(stepLog(h), (Calls{"car enter tag", "tag enter car"}));

  tag.setParent(&car);
  EXPECT_EQ(tag.getComponent<Collider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(stepLog(h), (Calls{"car exit tag", "tag exit car", "car exit car"}));
  EXPECT_EQ(stepLog(h), Calls{}) << "one body's colliders never meet";

  box(make("post", {10, 5, 0}));
  rb.velocity = {500, 0, 0};  // 10 m in one step
  EXPECT_EQ(stepLog(h), (Calls{"car hit post", "tag enter post", "car enter post"}));

  rb.velocity = {};
  tag.setParent(nullptr);
  EXPECT_EQ(tag.getComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(stepLog(h), (Calls{"tag exit post", "car enter tag", "tag enter car"}));
}

}  // namespace
