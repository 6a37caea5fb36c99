#pragma once

#include "platform/fwd.h"

namespace Zorvat::RudezaGame {
class LevelManager;
class ModeHandler;
}  // namespace Zorvat::RudezaGame

namespace scenes {

// The pause button and panel with the in-game settings, and the car radio on
// the driving HUD (one station label per station of the sound manager).
void addPauseAndRadio(Zorvat::RudezaGame::LevelManager& lm, Zorvat::RudezaGame::ModeHandler& mode,
                      platform::Object& canvas);

inline constexpr const char* kStations[] = {"City FM", "Highway Rock", "Night Drive"};

}  // namespace scenes
