/*
 * Drives an arcade car from touch input. In each fixed step VehicleController reads TouchControls,
 * works out a signed speed along its level heading and, when grounded, writes it back to the rigid
 * body as velocity. VehicleNos drains or refills its tank per frame and, while burning, raises the
 * controller's top speed and acceleration. The camera follows whichever vehicle was last
 * registered as the player's, which SpawnPlayerVehicle can do while setting a car down. Settings,
 * `nosInput` and the registry are shared by all cars.
 */
#include "platform/vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/run_state.h"

namespace platform {

namespace {

// Speeds are in m/s inside the step, but in km/h in the maximum settings and in `speed`: 180 km/h
// is 50 m/s.
constexpr float kKmh = 3.6f;
constexpr float kGroundTolerance = 0.05f;  // m above the ground that still grips
constexpr float kStillSpeed = 0.1f;        // m/s below which the car counts as stopped

// Stops at the target instead of passing it: from 0.3 towards 0 with a maxDelta of 0.5 gives 0.
// `maxDelta` must not be negative.
float toward(float v, float target, float maxDelta) {
  if (v < target) return std::min(v + maxDelta, target);
  return std::max(v - maxDelta, target);
}

VehicleSettings g_settings;

// These are statics, so without the reset what one run set would carry over into the next.
const OnNewRun g_reset([] {
  g_settings = {};
  TouchControls::nosInput = 0;
});

}  // namespace

VehicleSettings& VehicleSettings::instance() {
  return g_settings;
}

// TouchControls ---------------------------------------------------------------

float TouchControls::nosInput = 0;

// Scans the scene only while no instance is held, and so also finds controls whose awake has not
// run yet. The scan does not ask whether they are active.
TouchControls* TouchControls::find() {
  if (instance) return instance.get();
  for (const auto& o : App::current().objects()) {
    if (o->destroying()) continue;
    if (auto* c = o->getComponent<TouchControls>()) {
      instance = c;
      return c;
    }
  }
  return nullptr;
}

// The first to wake keeps the place; later ones do not replace it.
void TouchControls::awake() {
  if (!instance) instance = this;
}

// `seen` reads empty once its component is gone, so a new component at the
// same address is cast afresh.
float TouchControls::read(const Ref<Component>& slot, HoldCache& cache) const {
  Component* c = slot.get();
  if (!c) return 0;
  // The cast is repeated only when the slot holds another component. A failed cast is remembered
  // too, and such a slot reads 0.
  if (cache.seen.get() != c) {
    cache.seen = slot;
    cache.hold = dynamic_cast<const HoldInput*>(c);
  }
  return cache.hold ? std::clamp(cache.hold->holdValue(), 0.0f, 1.0f) : 0.0f;
}

float TouchControls::throttleInput() const {
  return read(throttle, throttleHold_);
}
float TouchControls::brakeInput() const {
  return read(brake, brakeHold_);
}
float TouchControls::handbrakeInput() const {
  return read(handbrake, handbrakeHold_);
}

// Both buttons held fully cancel out, 1 - 1 = 0. Each reads 0..1, so the difference needs no
// clamp, unlike the wheel's value.
float TouchControls::steerInput() const {
  if (VehicleSettings::instance().mobileController == MobileController::TouchScreen)
    return read(steerRight, steerRightHold_) - read(steerLeft, steerLeftHold_);
  return std::clamp(steeringWheel, -1.0f, 1.0f);
}

// Engine and NOS ----------------------------------------------------------------

void (*VehicleEngine::onEngineStart)(VehicleEngine&) = nullptr;

// Only calls the hook, if one is set; `engineRunning` is not changed here.
void VehicleEngine::start() {
  if (onEngineStart) onEngineStart(*this);
}

void (*VehicleNos::onNosUpdated)(VehicleNos&) = nullptr;

bool VehicleNos::burning() const {
  return amount > 0 && requested();
}

// Held at 0 while still asked for, rather than flickering back up.
bool VehicleNos::requested() const {
  if (TouchControls::nosInput < 0.5f) return false;
  auto* car = car_.get(object());
  auto* engine = car ? car->engine() : nullptr;
  return engine && engine->engineRunning && car->throttleInput() > 0.1f;
}

void VehicleNos::update() {
  const float dt = Time::deltaTime();
  if (requested())
    amount = std::max(0.0f, amount - burnRate * dt);
  else
    amount = std::min(1.0f, amount + refillRate * dt);
  if (onNosUpdated) onNosUpdated(*this);
}

// Controller --------------------------------------------------------------------

Rigidbody* VehicleController::rigidbody() const {
  return body_.get(object());
}
VehicleEngine* VehicleController::engine() const {
  return engine_.get(object());
}
VehicleNos* VehicleController::nos() const {
  return nos_.get(object());
}

// On a solid (a ramp, a car roof) a box grips where one of its bottom corners
// stands within the tolerance of it. The rays start inside the box, which
// they therefore do not see.
bool VehicleController::onSolid(const BoxCollider& box) const {
  // Rays start this far in from the sides and above the bottom. For an upright, unscaled box their
  // length of 0.15 ends 0.05 below the bottom, which is the grip tolerance.
  constexpr float kInside = 0.1f;
  const Vec3 half = box.size * 0.5f;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      const Vec3 local =
          box.center + Vec3{x * (half.x - kInside), kInside - half.y, z * (half.z - kInside)};
      if (Physics::raycast(transform().transformPoint(local), Vec3{0, -1, 0},
                           kInside + kGroundTolerance, kDefaultRaycastLayers,
                           QueryTriggers::Ignore))
        return true;
    }
  return false;
}

// Every fixed step: no list is built and nothing is cast by lookup.
bool VehicleController::isGrounded() const {
  // The first active collider that is no trigger decides alone; later ones are not asked. The
  // ground is the plane y = 0, and rays are cast only when the bounds are not already near it.
  // With no such collider the object's own height decides.
  for (const auto& owned : object().components()) {
    if (!owned->isCollider()) continue;
    const auto& c = static_cast<const Collider&>(*owned);
    if (c.isTrigger || !c.isActiveAndEnabled()) continue;
    if (c.bounds().min.y <= kGroundTolerance) return true;
    return c.isBox() && onSolid(static_cast<const BoxCollider&>(c));
  }
  return transform().position().y <= kGroundTolerance;
}

void VehicleController::fixedUpdate() {
  Rigidbody* rb = rigidbody();
  if (!rb || rb->isKinematic) return;

  // Cleared in each step, so a car that loses control or has no touch controls coasts instead of
  // keeping its last input.
  throttle_ = brake_ = handbrake_ = steer_ = 0;
  if (canControl) {
    if (auto* controls = TouchControls::find()) {
      throttle_ = controls->throttleInput();
      brake_ = controls->brakeInput();
      handbrake_ = controls->handbrakeInput();
      steer_ = controls->steerInput();
    }
  }

  // Heading is levelled so that a car pitched on a ramp keeps its full speed along the ground;
  // vertical velocity is handled apart.
  Vec3 forward = transform().forward();
  forward.y = 0;
  forward = forward.normalized();
  float v = dot(rb->velocity, forward);  // what drag and impulses left of it

  if (isGrounded()) {
    const float dt = Time::fixedDeltaTime();
    VehicleEngine* eng = engine();
    const bool drive = eng && eng->engineRunning;
    VehicleNos* n = nos();
    // `boost` is a share on top of 1: 0.5 turns a top speed of 50 m/s into 75 and scales the
    // acceleration alike.
    const float boost = n && n->burning() ? 1 + n->boost : 1;
    const float top = maximumSpeed / kKmh * boost;
    const float reverseTop = maximumReverseSpeed / kKmh;

    bool coasting = true;
    // Rolling backwards, the throttle first brakes the car to a stop and only then drives it
    // forward.
    if (throttle_ > 0 && drive) {
      coasting = false;
      if (v < -kStillSpeed)
        v = toward(v, 0, brakeDeceleration * throttle_ * dt);
      else if (v < top)
        v = std::min(top, v + acceleration * boost * throttle_ * dt);
      else  // above the top speed once a boost has ended
        v = toward(v, top, rollingDeceleration * dt);
    }
    // The brake doubles as reverse once the car has all but stopped, which needs a running engine.
    // Without one it only slows a backward roll. With the throttle held as well, both take effect,
    // one after the other.
    if (brake_ > 0) {
      coasting = false;
      if (v > kStillSpeed)
        v = toward(v, 0, brakeDeceleration * brake_ * dt);
      else if (drive && v > -reverseTop)
        v = std::max(-reverseTop, v - reverseAcceleration * brake_ * dt);
      else if (!drive)
        v = toward(v, 0, brakeDeceleration * brake_ * dt);
    }
    // Does not clear `coasting`, so the handbrake on its own adds to the rolling deceleration.
    if (handbrake_ > 0) v = toward(v, 0, handbrakeDeceleration * handbrake_ * dt);
    if (coasting) v = toward(v, 0, rollingDeceleration * dt);

    if (std::fabs(v) > kStillSpeed * 0.5f && steer_ != 0) {
      // Turning grows with speed up to fullSteerSpeed: at half of it the car yaws at half of
      // steerRate. The sign flips in reverse, as with real steering.
      const float grip = std::min(1.0f, std::fabs(v) / fullSteerSpeed);
      const float yaw = steer_ * steerRate * grip * (v < 0 ? -1.0f : 1.0f) * dt;
      transform().setRotation(Quat::angleAxis(yaw, Vec3::up()) * transform().rotation());
      // Taken again after the turn, so that the velocity follows the new heading within the same
      // step.
      forward = transform().forward();
      forward.y = 0;
      forward = forward.normalized();
    }
    // Sideways velocity is dropped: heading along z with (3, 0, 20), the car keeps only the 20.
    // The vertical part is kept for falls and jumps.
    rb->velocity = forward * v + Vec3::up() * rb->velocity.y;
  }
  // In the air the velocity is left alone and only this reading is updated; it is negative in
  // reverse.
  speed = v * kKmh;
}

// Camera rig --------------------------------------------------------------------

void VehicleCamera::lateUpdate() {
  VehicleController* car = VehicleRegistry::activePlayerVehicle.get();
  if (!car) return;
  Vec3 forward = car->transform().forward();
  forward.y = 0;
  forward = forward.normalized();
  // A car pointing straight up or down has no level heading, so world forward stands in.
  if (forward == Vec3{}) forward = Vec3::forward();
  // 0 degrees along +z and 90 along +x. Only the yaw is taken from the car, so the view does not
  // pitch or roll with it.
  const float yaw = std::atan2(forward.x, forward.z) * kRad2Deg;
  const Vec3 position =
      car->transform().position() - forward * TPSDistance + Vec3::up() * TPSHeight;
  transform().setPositionAndRotation(position, Quat::euler(TPSPitch, yaw, 0));
}

// Registry and spawning ---------------------------------------------------------

void VehicleRegistry::registerPlayerVehicle(VehicleController& vehicle) {
  activePlayerVehicle = &vehicle;
}

VehicleController* SpawnPlayerVehicle(const Template& tpl, Vec3 position, Quat rotation,
                                      bool registerAsPlayer, bool controllable,
                                      bool engineRunning) {
  if (!tpl) {
    Log::error("SpawnPlayerVehicle: empty template");
    return nullptr;
  }
  Object& car = instantiate(tpl, position, rotation);
  auto* controller = car.getComponentInChildren<VehicleController>(true);
  if (!controller) {
    Log::error("SpawnPlayerVehicle: '" + car.name() + "' has no VehicleController");
    // The instance already exists by now, so a failed spawn must remove it.
    destroy(car);
    return nullptr;
  }
  controller->canControl = controllable;
  // Sets the flag directly, so onEngineStart is not called for a car spawned with its engine
  // running.
  if (auto* eng = controller->engine()) eng->engineRunning = engineRunning;
  if (registerAsPlayer) VehicleRegistry::registerPlayerVehicle(*controller);
  return controller;
}

Object& buildArcadeCar(const std::string& name, const CarSetup& setup) {
  Object& car = Object::create(name);
  car.setTag(setup.tag);
  car.setLayer(setup.layer);
  auto& body = car.addComponent<Rigidbody>();
  body.drag = 0.01f;  // the game's driving drag
  body.mass = setup.mass;
  auto& box = car.addComponent<BoxCollider>();
  box.size = setup.size;
  // Raised by half its height so that the object's origin lies at the bottom: a height of 1.4 puts
  // the centre at 0.7, and a car set down at y = 0 is grounded.
  box.center = {0, setup.size.y * 0.5f, 0};
  auto& controller = car.addComponent<VehicleController>();
  controller.maximumSpeed = setup.maximumSpeed;
  // Without an engine the controller ignores the throttle and cannot reverse.
  car.addComponent<VehicleEngine>();
  if (setup.nos) car.addComponent<VehicleNos>();
  return car;
}

}  // namespace platform
