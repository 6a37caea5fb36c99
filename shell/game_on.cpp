/*
 * Activates the referenced object a single time, from the component's start.
 */
#include "shell/game_on.h"

void GameOn::start() {
  setActive(Game, true);
}
