#pragma once

#include <string>
#include <string_view>

namespace testing_support {

struct PlayedRun {
  int code = 0;
  std::string out, err;  // the trace and the runner's messages
};

// Plays a script through the runner on the game's scenes and a fresh memory store.
PlayedRun playGameScript(std::string_view source);

}  // namespace testing_support
