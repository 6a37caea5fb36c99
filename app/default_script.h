#pragma once

namespace runner {

// The default run: it shows what the game can do so far, and grows with it.
inline constexpr const char* kDefaultScript = R"(# First launch: the splash, the start-up timer, the launch loading screen, the main menu.
expect-scene Splash
wait 10.5
expect-scene LaunchLoading
wait 14
expect-scene MainMenu
wait 1
)";

}  // namespace runner
