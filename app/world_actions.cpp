// The script's actions on the open world: where things are, the route lines
// and guide arrows, walking and driving.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/actions.h"
#include "app/script.h"
#include "missions/advanced_curved_path_arrow_spawner.h"
#include "platform/app.h"
#include "platform/character.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace runner {

namespace {

using platform::App;
using platform::Object;

std::string point(platform::Vec3 p) {
  char at[64];
  std::snprintf(at, sizeof at, "%.2f %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return at;
}

class Where : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    char facing[32];
    std::snprintf(facing, sizeof facing, " facing %.1f",
                  static_cast<double>(object.transform().eulerAngles().y));
    platform::Log::info(name_ + " at " + point(object.transform().position()) + facing);
    return Progress::done();
  }
};

class Line : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    auto* line = object.getComponent<platform::LineRenderer>();
    if (!line) return Progress::error(quoted(name_) + " has no line renderer");
    const int n = line->positionCount();
    std::string text = name_ + " line " + std::to_string(n) + " points";
    if (n > 0)
      text += " from " + point(line->getPosition(0)) + " to " + point(line->getPosition(n - 1));
    text += line->enabled() ? " enabled" : " disabled";
    platform::Log::info(std::move(text));
    return Progress::done();
  }
};

// Built: the arrows under the trail; published: the finished trail; on: the
// published arrows switched on.
class Arrows : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    auto* trail = object.getComponent<AdvancedCurvedPathArrowSpawner>();
    if (!trail) return Progress::error(quoted(name_) + " has no arrow trail");
    int on = 0;
    for (const auto& arrow : trail->spawnedArrows) on += arrow && arrow->activeSelf();
    platform::Log::info(name_ + " arrows " + std::to_string(object.children().size()) + " built " +
                        std::to_string(trail->spawnedArrows.size()) + " published " +
                        std::to_string(on) + " on");
    return Progress::done();
  }
};

float flatDistance(platform::Vec3 a, platform::Vec3 b) {
  a.y = b.y = 0;
  return platform::distance(a, b);
}

// Where a walk or a drive goes and how it ends. A "-to" line must arrive in
// its time limit; a "-toward" line moves for its seconds and ends quietly
// when the object is reached, hidden or gone, or the mover is gone (walking
// into a trigger that reloads the scene is what it is for).
struct Course {
  std::string name;
  double seconds = 0;
  bool mustArrive = true;
};

// Walks the walking character toward the named object, as its stick would.
class Walk : public Action {
 public:
  static constexpr double kLimit = 60;   // seconds of simulated time
  static constexpr float kReach = 2.5f;  // metres

  explicit Walk(Course course) : course_(std::move(course)) {}
  Progress poll(App& app) override {
    Object* target = platform::findObject(course_.name);
    platform::WalkingCharacter* walker = findWalker(app);
    const double now = app.time.unscaledTime;
    if (!deadline_) {
      if (!target) return Progress::error("no active object named " + quoted(course_.name));
      if (!walker) return Progress::error("nobody is walking");
      deadline_ = now + course_.seconds;
    }
    if (!target || !walker) {
      if (walker) walker->stop();
      if (!course_.mustArrive) return Progress::done();
      return Progress::error(target ? "nobody is walking"
                                    : "no active object named " + quoted(course_.name));
    }
    if (flatDistance(walker->transform().position(), target->transform().position()) <= kReach) {
      walker->stop();
      return Progress::done();
    }
    if (now + kTimeSlack >= *deadline_) {
      walker->stop();
      if (!course_.mustArrive) return Progress::done();
      return Progress::unmet("did not reach " + quoted(course_.name) + " on foot in time");
    }
    walker->moveTo(target->transform().position());
    return Progress::running();
  }

 private:
  static platform::WalkingCharacter* findWalker(App& app) {
    for (const auto& o : app.objects())
      if (o->activeInHierarchy() && !o->destroying())
        if (auto* w = o->getComponent<platform::WalkingCharacter>()) return w;
    return nullptr;
  }
  Course course_;
  std::optional<double> deadline_;
};

// Whether a collider of the car touches one of the target's: a solid target
// holds the car at its surface, which may lie far from its centre.
bool touches(const Object& car, const Object& target) {
  for (const auto* a : car.getComponentsInChildren<platform::Collider>())
    for (const auto* b : target.getComponentsInChildren<platform::Collider>())
      if (platform::Physics::touching(*a, *b)) return true;
  return false;
}

// Drives the registered player car toward the named object with the
// on-screen buttons "Throttle", "Brake", "Left" and "Right", and brakes to a
// stop there (or where its time runs out).
class Drive : public Action {
 public:
  static constexpr double kLimit = 90;     // seconds of simulated time
  static constexpr float kArrive = 5;      // metres
  static constexpr float kCruise = 16;     // m/s on the way
  static constexpr float kCareful = 7;     // m/s turning hard or close by
  static constexpr float kCloseBy = 25;    // metres
  static constexpr float kStraight = 4;    // degrees of heading error left alone
  static constexpr float kHardTurn = 40;   // degrees
  static constexpr float kStopped = 0.3f;  // m/s
  // Simulated seconds the braking may last: a car that creeps on (a slope, a
  // push, a step of another length) must not hold the script for good.
  static constexpr double kBrakeLimit = 3;

  explicit Drive(Course course) : course_(std::move(course)) {}
  ~Drive() override { releaseAll(); }

  Progress poll(App& app) override {
    Object* target = platform::findObject(course_.name);
    platform::VehicleController* car = platform::VehicleRegistry::activePlayerVehicle.get();
    const double now = app.time.unscaledTime;
    if (!deadline_) {
      if (!target) return Progress::error("no active object named " + quoted(course_.name));
      if (!car) return Progress::error("no car is being driven");
      deadline_ = now + course_.seconds;
    }
    if (!car) {
      if (!course_.mustArrive) return finish(Progress::done());
      return finish(Progress::error("no car is being driven"));
    }
    if (!target && !brakingSince_) {
      if (!course_.mustArrive) return finish(Progress::done());
      return finish(Progress::error("no active object named " + quoted(course_.name)));
    }
    const float speed = std::fabs(car->speed) / 3.6f;
    if (!brakingSince_ && now + kTimeSlack >= *deadline_) {
      if (course_.mustArrive)
        return finish(Progress::unmet("did not reach " + quoted(course_.name) + " by car in time"));
      brakingSince_ = now;
    }
    const bool stopping = brakingSince_.has_value();
    platform::Vec3 to =
        stopping ? platform::Vec3{} : target->transform().position() - car->transform().position();
    to.y = 0;
    const float left = to.magnitude();
    if (stopping || left <= kArrive || touches(car->object(), *target)) {
      if (!brakingSince_) brakingSince_ = now;
      hold("Throttle", false);
      hold("Left", false);
      hold("Right", false);
      const bool moving = speed > kStopped && now + kTimeSlack < *brakingSince_ + kBrakeLimit;
      hold("Brake", moving);
      return moving ? Progress::running() : finish(Progress::done());
    }
    platform::Vec3 forward = car->transform().forward();
    forward.y = 0;
    forward = forward.normalized();
    const platform::Vec3 dir = to / left;
    const float turn = std::atan2(platform::cross(forward, dir).y, platform::dot(forward, dir)) *
                       platform::kRad2Deg;
    hold("Right", turn > kStraight);
    hold("Left", turn < -kStraight);
    const float wanted = std::fabs(turn) > kHardTurn || left < kCloseBy ? kCareful : kCruise;
    hold("Throttle", speed < wanted);
    hold("Brake", false);
    return Progress::running();
  }

 private:
  // A held button is remembered by reference: one that went with its scene
  // has nothing left to release.
  void hold(const std::string& button, bool down) {
    platform::Ref<Object>& held = held_[button];
    if (static_cast<bool>(held) == down) return;
    if (!down) {
      platform::headless::pointerUp(*held);
      held.reset();
      return;
    }
    Object* o = platform::findObject(button);
    if (o && platform::headless::pointerDown(*o)) held = o;
  }
  void releaseAll() {
    if (!App::exists()) return;
    for (auto& [button, held] : held_)
      if (held) hold(button, false);
  }
  Progress finish(Progress p) {
    releaseAll();
    return p;
  }
  Course course_;
  std::optional<double> deadline_;
  std::optional<double> brakingSince_;  // set, the car brakes to a stop
  std::map<std::string, platform::Ref<Object>> held_;
};

// "NAME SECONDS": the name may hold spaces, the seconds are the last word.
template <class T>
ActionMaker course(bool mustArrive) {
  return [=](std::string_view argument, std::string& error,
             std::string& /*usage*/) -> std::unique_ptr<Action> {
    if (argument.empty()) {
      error = "a name is missing";
      return nullptr;
    }
    if (mustArrive) return std::make_unique<T>(Course{std::string(argument), T::kLimit, true});
    const size_t gap = argument.find_last_of(" \t");
    const auto seconds =
        gap == std::string_view::npos ? std::nullopt : parseSeconds(argument.substr(gap + 1));
    if (!seconds) {
      error =
          std::string("a name and then ") + kSecondsRange + " are needed, not " + quoted(argument);
      return nullptr;
    }
    return std::make_unique<T>(Course{std::string(trim(argument.substr(0, gap))), *seconds, false});
  };
}

}  // namespace

void addWorldActions(ActionTable& table) {
  table.insert({
      {"walk-to",
       {"walk-to OBJECT_NAME", "walk the walking character to the active object; fails after 60 s",
        course<Walk>(true)}},
      {"walk-toward",
       {"walk-toward OBJECT_NAME SECONDS",
        "walk toward it for SECONDS; ends early when it is reached, hidden or gone",
        course<Walk>(false)}},
      {"drive-to",
       {"drive-to OBJECT_NAME",
        "drive the player's car there with the on-screen buttons and stop; fails after 90 s",
        course<Drive>(true)}},
      {"drive-toward",
       {"drive-toward OBJECT_NAME SECONDS",
        "drive toward it for SECONDS, then brake; ends early when it is reached, hidden or gone",
        course<Drive>(false)}},
      {"where",
       {"where OBJECT_NAME", "log the position and heading of the active object of that name",
        onName<Where>()}},
      {"line",
       {"line OBJECT_NAME",
        "log the line of that active object: its point count, first and last point, enabled",
        onName<Line>()}},
      {"arrows",
       {"arrows OBJECT_NAME", "log that active arrow trail's arrows: built, published, switched on",
        onName<Arrows>()}},
  });
}

}  // namespace runner
