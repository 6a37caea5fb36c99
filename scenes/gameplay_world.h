#pragma once

#include <string>
#include <vector>

#include "platform/object.h"

namespace Zorvat::RudezaGame {
class LevelManager;
class ModeHandler;
}  // namespace Zorvat::RudezaGame

namespace scenes {

// Traffic model `model`'s blocked-ahead check at its front and its hard-hit
// trigger; its wreck is entry `model` of the mode handler's wrecks.
void addTrafficCarParts(platform::Object& car, int model);
platform::Template wreckTemplate(int model);

// A guide-arrow trail `name` under `parent` through the positions of `waypoints`.
platform::Object& addArrowTrail(platform::Object& parent, const std::string& name,
                                const std::vector<platform::Object*>& waypoints);

// The dog's set-up and the two other pets, the throw and swap buttons (on
// `canvas`), the explosion, the world components and world-space markers,
// the trail near the start, the map line and the navigation mesh. Runs
// after the ground, the water and the barriers exist.
void addWorld(Zorvat::RudezaGame::LevelManager& lm, Zorvat::RudezaGame::ModeHandler& mode,
              platform::Object& canvas);

// Values of the world that tests and the runner look up.
inline constexpr int kPets = 3;  // the first dog and the two idle animals' pets

}  // namespace scenes
