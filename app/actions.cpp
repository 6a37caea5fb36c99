// The script's actions. A new action is a class here and a row in the table
// at the end.
#include <string>

#include "app/script.h"
#include "platform/app.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace runner {

namespace {

using platform::App;
using platform::Object;

// Lets a little slack absorb the float steps of the frame clock.
constexpr double kTimeSlack = 1e-6;

std::string quoted(std::string_view name) {
  return "'" + std::string(name) + "'";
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
  };
  return table;
}

}  // namespace runner
