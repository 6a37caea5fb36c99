/*
 * Runs a script through the runner and hands back its exit code and both text streams, then lets a
 * test check the order of entries in that trace.
 */
#include "tests/support/run_script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/runner.h"
#include "app/script.h"
#include "platform/prefs.h"
#include "scenes/registry.h"

namespace testing_support {

PlayedRun playGameScript(std::string_view source, std::shared_ptr<platform::PrefsStore> store) {
  runner::ParsedScript parsed = runner::parseScript(source);
  // Doesn't stop the test: after a parse error the lines that were parsed still play. The message
  // is read only when there is an error.
  EXPECT_FALSE(parsed.error) << parsed.error->message;
  std::ostringstream out, err;
  PlayedRun run;
  {
    // The inner block destroys the trace before `out` is read, so text written on its destruction
    // is kept.
    runner::Trace trace(out);
    runner::PlayConfig config;
    config.scenes = &scenes::registry();
    config.prefs = store ? std::move(store) : platform::PrefsStore::memory();
    run.code = runner::play(config, std::move(parsed.lines), trace, err);
  }
  run.out = out.str();
  run.err = err.str();
  return run;
}

::testing::AssertionResult tracedInOrder(const std::string& trace,
                                         const std::vector<std::string>& lines, size_t* end) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = trace.find(line, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "missing, or out of order: " << line << "\n" << trace;
    at = found;
  }
  // Written only on success, as the offset where the last match starts: "a\nb\n" with {"a", "b"}
  // gives 2, and no lines gives 0.
  if (end) *end = at;
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
