#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Each of `lines` found in the trace after the one before it; `end` gets
// where the last one was found.
::testing::AssertionResult tracedInOrder(const std::string& trace,
                                         const std::vector<std::string>& lines,
                                         size_t* end = nullptr);

}  // namespace testing_support
