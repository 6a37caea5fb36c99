#include "shell/game_on.h"

void GameOn::start() {
  if (Game) Game->setActive(true);
}
