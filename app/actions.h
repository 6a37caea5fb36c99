#pragma once

// What the script's action files share: actions.cpp and world_actions.cpp.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/script.h"
#include "platform/fwd.h"
#include "platform/ui.h"

namespace runner {

// What a press or a release must pass: a button's own rules, or for a plain
// hold the canvases, ads and covers above it.
platform::TapCheck pressCheck(const platform::Object& object);

// Actions on one active object, found when the line starts.
class OnObject : public Action {
 public:
  explicit OnObject(std::string name) : name_(std::move(name)) {}
  Progress poll(platform::App&) override;

 protected:
  virtual Progress act(platform::Object& object) = 0;
  std::string name_;
};

// Object names may hold spaces: the name is the rest of the line.
template <class T, class... Extra>
ActionMaker onName(Extra... extra) {
  return [=](std::string_view argument, std::string& error,
             std::string& /*usage*/) -> std::unique_ptr<Action> {
    if (argument.empty()) {
      error = "a name is missing";
      return nullptr;
    }
    return std::make_unique<T>(std::string(argument), extra...);
  };
}

// The actions on the open world: where things are, route lines and guide
// arrows, walking and driving.
void addWorldActions(ActionTable& table);

}  // namespace runner
