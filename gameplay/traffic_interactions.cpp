/*
 * Makes traffic stop for obstacles and turns hard-hit cars into wrecks. Collisions swaps the
 * traffic car for a prefab from ModeHandler and reports the result to MissionSystem or the event
 * log. The spawned wreck then runs on its own through DestroyedVehicle, which throws it up and
 * removes it on a timer.
 */
#include "gameplay/traffic_interactions.h"

#include <string>

#include "gameplay/mode_handler.h"
#include "missions/mission_system.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "shell/game_manager.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::ModeHandler;

namespace {

constexpr float kLookAhead = 5;   // m
constexpr float kHardHit = 5;     // m/s of relative speed, exclusive
constexpr double kWreckLife = 7;  // s of game time

}  // namespace

void AiCollisionCheck::update() {
  TrafficCar* traffic = car.get();
  Rigidbody* body = traffic ? traffic->rigidbody() : nullptr;
  if (!body) return;
  const Transform& t = transform();
  body->isKinematic = Physics::raycast(t.position(), t.forward(), kLookAhead, CollisionLayers);
}

void Collisions::onEnable() {
  hit_ = false;
}

// Tested throughout the contact, so a touch that starts gently still counts once the speeds differ
// enough.
void Collisions::onTriggerStay(Collider& other) {
  if (hit_ || !world::isPlayerCarLayer(other.object().layer())) return;
  const Rigidbody* theirs = other.attachedRigidbody();
  const Rigidbody* ours = getComponent<Rigidbody>();
  if (!theirs || !ours) return;
  // The length of the velocity difference, so direction matters: 3 m/s against 3 m/s head-on gives
  // 6 and wrecks, while 20 behind 16 gives 4 and does not.
  if ((ours->velocity - theirs->velocity).magnitude() <= kHardHit) return;
  // Set before the wreck is tried, so a car without a wreck logs its error once per appearance and
  // not on every contact step.
  hit_ = true;
  MissionSystem* missions = MissionSystem::Instance.get();
  if (missions && missions->DestroyMission) {
    // The mission is credited only after the car has really been replaced.
    if (!Wreck()) return;
    missions->CarBlasted = true;
    GameManager::LogWhenRunning("Kelvor_CarDestroy_inMission");
  } else if (Wreck()) {
    GameManager::LogEvent("Kelvor_CarDestroy_notMission");
  }
}

bool Collisions::Wreck() {
  ModeHandler* mode = ModeHandler::Instance.get();
  if (!mode || CarId < 0 || CarId >= static_cast<int>(mode->DestroyedVehilces.size()) ||
      !mode->DestroyedVehilces[CarId]) {
    Log::error("Collisions on '" + object().name() + "': no wreck for car " +
               std::to_string(CarId));
    return false;
  }
  const Transform& t = transform();
  if (Object* blast = mode->DestructionParticles.get()) {
    // One blast object serves all wrecks; switching it off first makes the switch on a real change
    // even if the last blast is still showing.
    blast->setActive(false);
    blast->transform().setPosition(t.position());
    blast->setActive(true);
  }
  instantiate(mode->DestroyedVehilces[CarId], t.position(), t.rotation());
  object().setActive(false);
  return true;
}

void DestroyedVehicle::start() {
  if (auto* body = getComponent<Rigidbody>())
    body->addForce(Vec3::up() * Force, ForceMode::Impulse);
  invoke("CarDestroy", kWreckLife, [this] { CarDestroy(); });
}

void DestroyedVehicle::CarDestroy() {
  destroy(object());
}
