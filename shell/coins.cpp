/*
 * Finds its text at start and rewrites it every frame from the wallet, skipping frames while
 * either is missing.
 */
#include "shell/coins.h"

#include <string>

#include "platform/ui.h"
#include "shell/economy.h"

using namespace platform;

namespace Zorvat::RudezaGame {

void Coins::start() {
  text = getComponent<Text>();
}

void Coins::update() {
  if (text && Economy::instance) text->setText(std::to_string(Economy::instance->GetCoins()));
}

}  // namespace Zorvat::RudezaGame
