#pragma once

#include "platform/fwd.h"

namespace Zorvat::RudezaGame {
class LevelManager;
class ModeHandler;
}  // namespace Zorvat::RudezaGame

namespace scenes {

// The pictures the buttons take, the on-foot get-in and switch buttons, the
// driving HUD and its touch controls, on a new canvas, which it returns.
platform::Object& addHud(Zorvat::RudezaGame::LevelManager& lm,
                         Zorvat::RudezaGame::ModeHandler& mode);

// The refill popups, objective and wasted panels on `canvas`,
// the wasted cameras on the walking character and the car camera rig, the
// black screen and the cutscene holder.
void addPopups(Zorvat::RudezaGame::LevelManager& lm, platform::Object& canvas,
               platform::Object& walker, platform::Object& carRig);

}  // namespace scenes
