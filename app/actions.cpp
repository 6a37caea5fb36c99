// The script's actions. A new action is a class here and a row in the table
// at the end.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "app/script.h"
#include "platform/app.h"
#include "platform/character.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace runner {

namespace {

using platform::App;
using platform::Object;

// Lets a little slack absorb the float steps of the frame clock.
constexpr double kTimeSlack = 1e-6;

// Built up in place: gcc 12 sees a false overlap in "'" + name + "'" once
// this is inlined into the longer messages.
std::string quoted(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '\'';
  out += name;
  out += '\'';
  return out;
}

class Wait : public Action {
 public:
  explicit Wait(double seconds) : seconds_(seconds) {}
  Progress poll(App& app) override {
    const double now = app.time.unscaledTime;
    if (!until_) until_ = now + seconds_;
    return now + kTimeSlack >= *until_ ? Progress::done() : Progress::running();
  }

 private:
  double seconds_;
  std::optional<double> until_;
};

// Actions on one active object, found when the line starts.
class OnObject : public Action {
 public:
  explicit OnObject(std::string name) : name_(std::move(name)) {}
  Progress poll(App&) override {
    Object* object = platform::findObject(name_);
    if (!object) return Progress::error("no active object named " + quoted(name_));
    return act(*object);
  }

 protected:
  virtual Progress act(Object& object) = 0;
  std::string name_;
};

class Tap : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    auto* button = object.getComponent<platform::Button>();
    if (!button) return Progress::error(quoted(name_) + " has no button");
    if (!button->click())
      return Progress::error(quoted(name_) + " cannot be tapped (not interactable or disabled)");
    return Progress::done();
  }
};

class Pointer : public OnObject {
 public:
  Pointer(std::string name, bool down) : OnObject(std::move(name)), down_(down) {}

 protected:
  Progress act(Object& object) override {
    const bool handled = down_ ? platform::pointerDown(object) : platform::pointerUp(object);
    if (!handled) return Progress::error(quoted(name_) + " has nothing that can be held");
    return Progress::done();
  }

 private:
  bool down_;
};

class ExpectScene : public Action {
 public:
  explicit ExpectScene(std::string name) : name_(std::move(name)) {}
  Progress poll(App& app) override {
    if (app.activeScene.name == name_) return Progress::done();
    return Progress::unmet("the scene is " + quoted(app.activeScene.name) + ", not " +
                           quoted(name_));
  }

 private:
  std::string name_;
};

class LoadScene : public Action {
 public:
  explicit LoadScene(std::string name) : name_(std::move(name)) {}
  Progress poll(App& app) override {
    if (!askedAt_) {
      if (!platform::SceneManager::loadScene(name_))
        return Progress::error("there is no scene named " + quoted(name_));
      askedAt_ = app.time.frameCount;
    }
    if (app.time.frameCount > *askedAt_ && app.activeScene.name == name_) return Progress::done();
    return Progress::running();
  }

 private:
  std::string name_;
  std::optional<std::uint64_t> askedAt_;
};

class Memory : public Action {
 public:
  explicit Memory(int mb) : mb_(mb) {}
  Progress poll(App&) override {
    platform::Device::setSystemMemorySize(mb_);
    return Progress::done();
  }

 private:
  int mb_;
};

class Fill : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    auto* image = object.getComponent<platform::Image>();
    if (!image) return Progress::error(quoted(name_) + " has no image");
    char fill[32];
    std::snprintf(fill, sizeof fill, "%.3f", static_cast<double>(image->fillAmount()));
    platform::Log::info(name_ + " fill " + fill);
    return Progress::done();
  }
};

class Where : public OnObject {
 public:
  using OnObject::OnObject;

 protected:
  Progress act(Object& object) override {
    platform::Vec3 p = object.transform().position();
    float yaw = object.transform().eulerAngles().y;
    char at[96];
    std::snprintf(at, sizeof at, " at %.2f %.2f %.2f facing %.1f", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z), static_cast<double>(yaw));
    platform::Log::info(name_ + at);
    return Progress::done();
  }
};

float flatDistance(platform::Vec3 a, platform::Vec3 b) {
  a.y = b.y = 0;
  return platform::distance(a, b);
}

// Walks the walking character toward the named object, as its stick would.
class WalkTo : public Action {
 public:
  static constexpr double kLimit = 60;   // seconds of simulated time
  static constexpr float kReach = 2.5f;  // metres

  explicit WalkTo(std::string name) : name_(std::move(name)) {}
  Progress poll(App& app) override {
    Object* target = platform::findObject(name_);
    if (!target) return Progress::error("no active object named " + quoted(name_));
    platform::WalkingCharacter* walker = findWalker(app);
    if (!walker) return Progress::error("nobody is walking");
    const double now = app.time.unscaledTime;
    if (!deadline_) deadline_ = now + kLimit;
    if (flatDistance(walker->transform().position(), target->transform().position()) <= kReach) {
      walker->stop();
      return Progress::done();
    }
    if (now >= *deadline_) {
      walker->stop();
      return Progress::unmet("did not reach " + quoted(name_) + " on foot in time");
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
  std::string name_;
  std::optional<double> deadline_;
};

// Drives the registered player car toward the named object with the
// on-screen buttons "Throttle", "Brake", "Left" and "Right", and brakes to a
// stop there.
class DriveTo : public Action {
 public:
  static constexpr double kLimit = 90;     // seconds of simulated time
  static constexpr float kArrive = 5;      // metres
  static constexpr float kCruise = 16;     // m/s on the way
  static constexpr float kCareful = 7;     // m/s turning hard or close by
  static constexpr float kCloseBy = 25;    // metres
  static constexpr float kStraight = 4;    // degrees of heading error left alone
  static constexpr float kHardTurn = 40;   // degrees
  static constexpr float kStopped = 0.3f;  // m/s

  explicit DriveTo(std::string name) : name_(std::move(name)) {}
  ~DriveTo() override { releaseAll(); }

  Progress poll(App& app) override {
    Object* target = platform::findObject(name_);
    if (!target) return finish(Progress::error("no active object named " + quoted(name_)));
    platform::VehicleController* car = platform::VehicleRegistry::activePlayerVehicle.get();
    if (!car) return finish(Progress::error("no car is being driven"));
    const double now = app.time.unscaledTime;
    if (!deadline_) deadline_ = now + kLimit;
    if (now >= *deadline_)
      return finish(Progress::unmet("did not reach " + quoted(name_) + " by car in time"));

    const float speed = std::fabs(car->speed) / 3.6f;
    platform::Vec3 to = target->transform().position() - car->transform().position();
    to.y = 0;
    const float left = to.magnitude();
    if (left <= kArrive || arrived_) {
      arrived_ = true;
      hold("Throttle", false);
      hold("Left", false);
      hold("Right", false);
      hold("Brake", speed > kStopped);
      return speed > kStopped ? Progress::running() : finish(Progress::done());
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
  void hold(const std::string& button, bool down) {
    bool& held = held_[button];
    if (held == down) return;
    Object* o = platform::findObject(button);
    if (!o) return;
    if (down ? platform::pointerDown(*o) : platform::pointerUp(*o)) held = down;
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
  std::string name_;
  std::optional<double> deadline_;
  bool arrived_ = false;
  std::map<std::string, bool> held_;
};

// Reseeds the game's random numbers, as --seed does at the start, so that a
// draw later in the script does not hang on everything drawn before it.
class Seed : public Action {
 public:
  explicit Seed(std::uint64_t seed) : seed_(seed) {}
  Progress poll(App&) override {
    platform::Random::setSeed(seed_);
    return Progress::done();
  }

 private:
  std::uint64_t seed_;
};

std::unique_ptr<Action> makeSeed(std::string_view argument, std::string& error) {
  std::uint64_t seed = 0;
  const char* end = argument.data() + argument.size();
  auto [ptr, ec] = std::from_chars(argument.data(), end, seed);
  if (argument.empty() || ec != std::errc() || ptr != end) {
    error = "seed needs a whole number from 0 to 2^64-1, not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<Seed>(seed);
}

std::unique_ptr<Action> makeMemory(std::string_view argument, std::string& error) {
  int mb = 0;
  const char* end = argument.data() + argument.size();
  auto [ptr, ec] = std::from_chars(argument.data(), end, mb);
  if (argument.empty() || ec != std::errc() || ptr != end || mb <= 0) {
    error = "memory needs a whole number of megabytes above 0, not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<Memory>(mb);
}

std::unique_ptr<Action> makeWait(std::string_view argument, std::string& error) {
  auto seconds = parseSeconds(argument);
  if (!seconds) {
    error = argument.empty() ? "wait needs a number of seconds"
                             : "wait needs a number of seconds >= 0, not " + quoted(argument);
    return nullptr;
  }
  return std::make_unique<Wait>(*seconds);
}

// Object names may hold spaces: the name is the rest of the line.
template <class T, class... Extra>
ActionMaker onName(Extra... extra) {
  return [=](std::string_view argument, std::string& error) -> std::unique_ptr<Action> {
    if (argument.empty()) {
      error = "a name is missing";
      return nullptr;
    }
    return std::make_unique<T>(std::string(argument), extra...);
  };
}

}  // namespace

const std::map<std::string, ActionSpec, std::less<>>& actionTable() {
  static const std::map<std::string, ActionSpec, std::less<>> table = {
      {"wait", {"wait SECONDS", "let SECONDS of simulated time pass", makeWait}},
      {"tap",
       {"tap OBJECT_NAME", "tap the button of the active object of that name", onName<Tap>()}},
      {"press", {"press OBJECT_NAME", "put a finger down on a hold button", onName<Pointer>(true)}},
      {"release",
       {"release OBJECT_NAME", "lift the finger off a hold button", onName<Pointer>(false)}},
      {"expect-scene",
       {"expect-scene NAME", "fail the run unless NAME is the active scene",
        onName<ExpectScene>()}},
      {"load-scene",
       {"load-scene NAME", "load the scene NAME directly and wait until it is active",
        onName<LoadScene>()}},
      {"memory",
       {"memory MB", "make the device report MB megabytes of memory (read as a scene starts)",
        makeMemory}},
      {"walk-to",
       {"walk-to OBJECT_NAME", "walk the walking character to the active object of that name",
        onName<WalkTo>()}},
      {"drive-to",
       {"drive-to OBJECT_NAME",
        "drive the player's car there with Throttle, Brake, Left and Right, and stop",
        onName<DriveTo>()}},
      {"seed", {"seed N", "reseed the game's random numbers with N", makeSeed}},
      {"fill",
       {"fill OBJECT_NAME", "log the fill of the image on the active object of that name",
        onName<Fill>()}},
      {"where",
       {"where OBJECT_NAME", "log the position and heading of the active object of that name",
        onName<Where>()}},
  };
  return table;
}

}  // namespace runner
