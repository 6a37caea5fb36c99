/*
 * Keeps a list of the colliders inside a door's trigger and writes to the car whether that side is
 * blocked. Enter, exit and the physics step lead to refresh, which drops stale entries before it
 * marks the car.
 */
#include "gameplay/door_checkers.h"

#include <algorithm>

#include "gameplay/player_car.h"
#include "platform/physics.h"

using namespace platform;
using Zorvat::RudezaGame::PlayerCar;

namespace {
// The empty reference is tested first, since a destroyed collider cannot be asked for its state.
bool stillThere(const Ref<Collider>& c) {
  return c && c->enabled() && c->object().activeInHierarchy() && !c->object().destroying();
}
}  // namespace

void DoorSideChecker::onTriggerEnter(Collider& other) {
  if (std::none_of(inside_.begin(), inside_.end(),
                   [&](const Ref<Collider>& c) { return c.get() == &other; }))
    inside_.emplace_back(&other);
  refresh();
}

void DoorSideChecker::onTriggerExit(Collider& other) {
  std::erase_if(inside_, [&](const Ref<Collider>& c) { return c.get() == &other; });
  refresh();
}

void DoorSideChecker::fixedUpdate() {
  if (!inside_.empty()) refresh();
}

// Switched off with its object, its trigger's contacts are dropped silently;
// what still overlaps enters afresh when it comes back.
void DoorSideChecker::onDisable() {
  // Switching off this component alone keeps the list; it is emptied when the object goes inactive
  // or is being destroyed.
  if (object().activeInHierarchy() && !object().destroying()) return;
  inside_.clear();
  refresh();
}

void DoorSideChecker::refresh() {
  std::erase_if(inside_, [](const Ref<Collider>& c) { return !stillThere(c); });
  if (PlayerCar* target = car.get()) mark(*target, !inside_.empty());
}

void LeftChecker::mark(PlayerCar& target, bool blocked) {
  target.leftRaycastchecker = blocked;
}

void RightChecker::mark(PlayerCar& target, bool blocked) {
  target.rightRaycastchecker = blocked;
}
