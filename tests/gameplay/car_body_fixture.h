#pragma once

#include <string>

#include "platform/physics.h"
#include "tests/gameplay/open_world_fixture.h"

namespace gameplay_tests {

// The open world with the player seated in the garage car, held still, and
// helpers to put things against it.
class CarBody : public OpenWorld {
 protected:
  void drive(Boot boot = {}) {
    open("GamePlay", boot);
    getInto(garageCar());
    holdSpeed(0);
  }

  // Runs frames until at least one physics step has run (few at slow motion).
  void physicsStep() {
    const double before = h().app().time.fixedTime;
    ASSERT_TRUE(h().runUntil([&] { return h().app().time.fixedTime > before; }, 60));
  }

  static Object& box(const std::string& name, int layer, Vec3 at, Vec3 size = {1, 1, 1}) {
    Object& o = Object::create(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }

  // A point beside the car, in its own frame.
  Vec3 besideCar(Vec3 local) { return car().transform().transformPoint(local); }

  // One contact at exactly `speed` m/s: the held car moves along a world axis
  // (no rounding in its length) into a box that appears around it.
  void hit(int layer, float speed) {
    body().velocity = {speed, 0, 0};
    Object& wall = box("Wall", layer, besideCar({0, 0.7f, 0}));
    physicsStep();
    destroy(wall);
    h().runFrames(1);
    body().velocity = {};
  }

  float damage() { return lm().DamageBar->fillAmount(); }
  // Lets the damage grace period run out (game time).
  void waitOutGrace() { h().runFor(2.1 / Time::timeScale()); }
};

}  // namespace gameplay_tests
