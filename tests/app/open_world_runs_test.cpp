#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/default_script.h"
#include "app/runner.h"
#include "app/script.h"
#include "platform/prefs.h"
#include "scenes/registry.h"

namespace {

using namespace runner;

struct Played {
  int code = 0;
  std::string out, err;
};

Played play(std::string_view source) {
  ParsedScript parsed = parseScript(source);
  EXPECT_FALSE(parsed.error) << parsed.error->message;
  std::ostringstream out, err;
  Played run;
  {
    Trace trace(out);
    PlayConfig config;
    config.scenes = &scenes::registry();
    config.prefs = platform::PrefsStore::memory();
    run.code = runner::play(config, std::move(parsed.lines), trace, err);
  }
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::string exampleScript(const char* name) {
  const auto path = std::filesystem::path(__FILE__).parent_path() / "../../scripts" / name;
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Position of `what` in the trace after `from`, or npos.
size_t after(const std::string& trace, const std::string& what, size_t from = 0) {
  return from == std::string::npos ? from : trace.find(what, from);
}

TEST(OpenWorldRuns, TheDefaultRunShowsACollisionCostingDamageAndACarReset) {
  const Played run = play(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err;
  const size_t hit = after(run.out, "drive-to Barrier");
  const size_t damage = after(run.out, "log info DamageBar fill 0.850", hit);
  EXPECT_NE(damage, std::string::npos) << run.out;
  EXPECT_NE(after(run.out, "tap CarResetBtn", damage), std::string::npos) << run.out;
}

TEST(OpenWorldRuns, DrivingIntoTheWaterReloadsTheOpenWorldThroughTheLoadingScreen) {
  const Played run = play(exampleScript("wasted_in_water.script"));
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;
  const size_t drive = after(run.out, "drive-to Water");
  const size_t loading = after(run.out, "scene Loading 7", drive);
  EXPECT_NE(loading, std::string::npos) << run.out;
  EXPECT_NE(after(run.out, "scene GamePlay 3", loading), std::string::npos) << run.out;
}

}  // namespace
