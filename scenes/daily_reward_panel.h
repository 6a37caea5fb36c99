#pragma once

#include "platform/fwd.h"

namespace DailyReward {
class DailyRewardsInterface;
}
namespace Zorvat::RudezaGame {
class MainMenu;
}

namespace scenes {

// The daily-reward core (a persistent singleton) and its panel: a hidden
// container under `canvas` with the panel's own hidden canvas inside.
DailyReward::DailyRewardsInterface& addDailyRewards(platform::Object& canvas,
                                                    Zorvat::RudezaGame::MainMenu* menu);

}  // namespace scenes
