#pragma once

namespace Zorvat::RudezaGame {
class LevelManager;
class ModeHandler;
}  // namespace Zorvat::RudezaGame

namespace scenes {

inline constexpr int kFuelRefillPrice = 100;
inline constexpr int kDamageRefillPrice = 150;
inline constexpr float kRefillClip = 1.5f;  // s of real time
inline constexpr float kCutsceneClip = 6;   // s of game time, when not skipped

// The open world's refill panels, car reset and camera buttons, water, stunt
// ramp trigger, damaging barriers, wasted filters and intro cutscene.
void addRefillsAndWasted(Zorvat::RudezaGame::LevelManager& lm,
                         Zorvat::RudezaGame::ModeHandler& mode);

}  // namespace scenes
