#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {
class PrefsStore;
}

namespace testing_support {

struct PlayedRun {
  int code = 0;
  std::string out, err;  // the trace and the runner's messages
};

// Plays a script through the runner on the game's scenes and `store` (a fresh
// memory store when empty).
PlayedRun playGameScript(std::string_view source,
                         std::shared_ptr<platform::PrefsStore> store = nullptr);

}  // namespace testing_support
