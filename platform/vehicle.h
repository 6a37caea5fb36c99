#pragma once

#include <cstddef>
#include <string>

#include "platform/app.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/run_state.h"

namespace platform {

class Rigidbody;
class BoxCollider;
class VehicleController;

// A held on-screen control (the game's hold buttons implement it), 0 to 1.
class HoldInput {
 public:
  virtual ~HoldInput() = default;
  virtual float holdValue() const = 0;
};

// The first T on an object, looked up again only once components were added:
// they go only with their object, so a found one stays the first.
template <class T>
class FirstComponent {
 public:
  T* get(const Object& o) const {
    if (T* t = found_.get()) return t;
    if (o.components().size() != scanned_) {
      scanned_ = o.components().size();
      found_ = o.getComponent<T>();
    }
    return found_.get();
  }

 private:
  mutable Ref<T> found_;
  mutable std::size_t scanned_ = 0;  // an object holds at least the asker
};

enum class MobileController { TouchScreen, Gyro, SteeringWheel };

// The vehicle package's settings asset: one per run.
struct VehicleSettings {
  MobileController mobileController = MobileController::TouchScreen;
  static VehicleSettings& instance();
};

// The on-screen driving controls. Each slot is a component implementing
// HoldInput; an empty slot (or one that is not a HoldInput) reads 0.
class TouchControls : public Component {
 public:
  Ref<Component> throttle, brake, handbrake, steerLeft, steerRight;
  // Wheel and gyro schemes steer with this, -1 (left) to 1 (right).
  float steeringWheel = 0;

  // NOS requested, 0 or 1 (per run).
  static float nosInput;
  // The scene's controls: the first that wakes up, or the first found.
  static inline Slot<TouchControls> instance;
  static TouchControls* find();

  float throttleInput() const;
  float brakeInput() const;
  float handbrakeInput() const;
  // -1 to 1, from the buttons or the wheel as the settings choose.
  float steerInput() const;

  void awake() override;

 private:
  // A slot's HoldInput, cast again only when the slot is set to another
  // component: read every fixed step.
  struct HoldCache {
    Ref<Component> seen;
    const HoldInput* hold = nullptr;
  };
  float read(const Ref<Component>& slot, HoldCache& cache) const;
  mutable HoldCache throttleHold_, brakeHold_, handbrakeHold_, steerLeftHold_, steerRightHold_;
};

class VehicleEngine : public Component {
 public:
  bool engineRunning = true;
  // The game's hook, called when an engine begins to run. Set once by the
  // game; it outlives runs.
  static void (*onEngineStart)(VehicleEngine&);
  void start() override;
};

// NOS add-on: burns while `TouchControls::nosInput` is 1, the throttle is
// pressed and the engine runs; refills otherwise, up to exactly 1.
class VehicleNos : public Component {
 public:
  float amount = 1;        // 0 to 1
  float burnRate = 0.25f;  // per second
  float refillRate = 0.1f;
  float boost = 0.3f;  // extra acceleration and top speed while burning
  // The game's hook, called every frame after `amount` has moved.
  static void (*onNosUpdated)(VehicleNos&);

  // Burning and boosting: asked for and not yet empty.
  bool burning() const;
  void update() override;

 private:
  bool requested() const;
  FirstComponent<VehicleController> car_;  // its engine is the car's
};

// Arcade car on its object's rigid body. Speed is along the car's forward.
class VehicleController : public Component {
 public:
  float speed = 0;                 // km/h, negative in reverse
  float maximumSpeed = 160;        // km/h
  float maximumReverseSpeed = 40;  // km/h
  float acceleration = 6;          // m/s^2 at full throttle
  float brakeDeceleration = 12;
  float handbrakeDeceleration = 20;
  float reverseAcceleration = 4;
  float rollingDeceleration = 0.6f;  // m/s^2 with no input
  float steerRate = 60;              // degrees per second at full lock
  float fullSteerSpeed = 8;          // m/s from which the full rate applies
  bool canControl = true;

  Rigidbody* rigidbody() const;
  VehicleEngine* engine() const;
  VehicleNos* nos() const;  // may be null
  bool isGrounded() const;

  // The inputs applied in the last physics step.
  float throttleInput() const { return throttle_; }
  float brakeInput() const { return brake_; }
  float steerInput() const { return steer_; }

  void fixedUpdate() override;

 private:
  bool onSolid(const BoxCollider& box) const;
  float throttle_ = 0, brake_ = 0, handbrake_ = 0, steer_ = 0;
  // Every fixed step asks for them.
  FirstComponent<Rigidbody> body_;
  FirstComponent<VehicleEngine> engine_;
  FirstComponent<VehicleNos> nos_;
};

// Third-person camera rig: follows the registered player vehicle.
class VehicleCamera : public Component {
 public:
  float TPSDistance = 6;
  float TPSHeight = 2;
  float TPSPitch = 11.5f;
  float TPSMaximumFOV = 55;
  void lateUpdate() override;
};

class VehicleRegistry {
 public:
  static inline Slot<VehicleController> activePlayerVehicle;
  static void registerPlayerVehicle(VehicleController& vehicle);
};

// Creates the template at the pose; null (and an error in the log) when the
// template has no controller.
VehicleController* SpawnPlayerVehicle(const Template& tpl, Vec3 position, Quat rotation,
                                      bool registerAsPlayer, bool controllable, bool engineRunning);

struct CarSetup {
  float maximumSpeed = 160;     // km/h
  Vec3 size{1.8f, 1.4f, 4.2f};  // box collider, resting on the object's origin
  bool nos = true;
  float mass = 1;  // kg, of the rigid body
  std::string tag = "Untagged";
  int layer = 0;
};

// A drivable car: rigid body, box collider, controller, engine and NOS.
Object& buildArcadeCar(const std::string& name, const CarSetup& setup = {});

}  // namespace platform
