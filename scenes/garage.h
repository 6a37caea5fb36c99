#pragma once

#include <string>

#include "platform/fwd.h"
#include "platform/ref.h"

namespace Zorvat::RudezaGame {
class Showroom;
}

namespace scenes {

// The garage of "MainMenu": its showroom and its panel under `canvas`, which
// starts hidden and is returned for the menu to open.
platform::Object& addGarage(platform::Object& canvas);

// A showroom screen's free-coins popup and its opening button on `panel`,
// objects named after the menu's with `prefix`; the backdrop also holds the
// not-enough-coins note, the screen's `NotEnoughCoins`, named `notEnoughName`.
void addFreeCoinsPopup(Zorvat::RudezaGame::Showroom& screen, platform::Object& panel,
                       const std::string& prefix, const std::string& notEnoughName);

}  // namespace scenes
