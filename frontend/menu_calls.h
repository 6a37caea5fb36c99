#pragma once

#include <string>

struct SceneNames;

namespace Zorvat::RudezaGame::menu {

// What every front-end screen asks of the persistent services; each does
// nothing when its service is missing.
void pay(int coins);  // into the wallet
// The game manager's scene table, or the default one without it.
const SceneNames& sceneNames();
// Remembers the scene being left, as every menu does before it loads another.
void markPreviousScene();

}  // namespace Zorvat::RudezaGame::menu
