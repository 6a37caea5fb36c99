#pragma once

namespace runner {

// The default run: it shows what the game can do so far, and grows with it.
inline constexpr const char* kDefaultScript = R"(# Boot from the entry scene and let it run.
wait 2
)";

}  // namespace runner
