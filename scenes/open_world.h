#pragma once

namespace scenes {

// The open world that "GamePlay" and "CareerMode" share; the game code tells
// the two apart by the scene's name.
void buildOpenWorld();

}  // namespace scenes
