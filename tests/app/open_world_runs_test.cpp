/*
 * Plays whole scripts through the game and judges them by exit code, error message and trace text.
 * The trace checks chain their searches: each one starts where the previous event was found, so
 * they prove the order of events and not just their presence. Scripts come from inline lines, the
 * built-in default script or the repository's scripts folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

#include "app/default_script.h"
#include "app/runner.h"
#include "scenes/coin_pickups.h"
#include "tests/support/run_script.h"

namespace {

using namespace runner;

using Played = testing_support::PlayedRun;
Played play(std::string_view source) {
  return testing_support::playGameScript(source);
}

// The path is built from this source file's own location, so the source tree must be present when
// the test runs. An unreadable file records a failure and yields an empty script.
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
  // An npos from an earlier search is passed on, so once one event is missing, the later ones in
  // the chain count as missing too instead of being found from the start.
  return from == std::string::npos ? from : trace.find(what, from);
}

// In the open world a tap reaches only what a finger could: each refusal
// stops the run with exit 2 and names its reason.
TEST(OpenWorldRuns, ATapAFingerCannotReachIsRefusedWithItsReason) {
  // The objective panel that opens the visit closed first, as a player would.
  const std::string world = "wait 25\nload-scene GamePlay\ntap onGameObjectiveClose\nwait 2\n";
  struct Case {
    const char* name;
    const char* lines;
    const char* refusal;  // the end of the runner's message
  };
  const Case cases[] = {
      {"under the loading panel", "tap ShowInterstitialWithLoading\ntap PauseButton\n",
       "6: tap PauseButton: covered by LoadingAdPanel"},
      {"during a full-screen ad", "tap ShowInterstitialWithLoading\nwait 2.6\ntap PauseButton\n",
       "7: tap PauseButton: an ad on screen"},
      {"under the pause panel", "tap PauseButton\ntap PauseButton\n",
       "6: tap PauseButton: covered by PauseScreen"},
      {"on the walking controls while the intro plays", "tap ThrowBtn\n",
       "5: tap ThrowBtn: canvas off"},
      {"on the walking controls the phone switched off", "wait 6\ntap MobileButton\ntap ThrowBtn\n",
       "7: tap ThrowBtn: canvas off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played run = play(world + c.lines);
    EXPECT_EQ(run.code, kExitUsage) << run.err;
    // The added newline pins the reason to the end of its line, so a longer reason would not
    // match.
    EXPECT_NE(run.err.find(std::string(c.refusal) + "\n"), std::string::npos) << run.err;
  }
}

TEST(OpenWorldRuns, TheDefaultRunShowsACollisionCostingDamageAndACarReset) {
  const Played run = play(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err;
  const size_t hit = after(run.out, "drive-to Barrier");
  const size_t damage = after(run.out, "log info DamageBar fill 0.850", hit);
  EXPECT_NE(damage, std::string::npos) << run.out;
  const size_t reset = after(run.out, "tap CarResetBtn", damage);
  EXPECT_NE(reset, std::string::npos) << run.out;
  // The reset sets the car down somewhere else: the two positions differ.
  const std::string at = "log info PlayerCar1 at ";
  // The last position logged before the tap is compared with the first one logged after it.
  const size_t before = run.out.rfind(at, reset), moved = after(run.out, at, reset);
  ASSERT_NE(before, std::string::npos) << run.out;
  ASSERT_NE(moved, std::string::npos) << run.out;
  // Cuts out the text between "at " and " facing", so a change of heading alone does not count as
  // a move.
  auto position = [&](size_t from) {
    return run.out.substr(from + at.size(), run.out.find(" facing", from) - from - at.size());
  };
  EXPECT_NE(position(before), position(moved)) << run.out;
}

TEST(OpenWorldRuns, TheDefaultRunDrivesThroughCoinPickups) {
  const Played run = play(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err;
  // The amount comes from the game's own constant, and the closing newline keeps, say, +5 from
  // matching +50.
  const std::regex pickup(" coins \\d+ \\+" + std::to_string(scenes::kCoinPickupAmount) + "\n");
  const auto pickups = std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), pickup),
                                     std::sregex_iterator());
  EXPECT_GE(pickups, 2) << run.out;
}

TEST(OpenWorldRuns, DrivingIntoTheWaterReloadsTheOpenWorldThroughTheLoadingScreen) {
  const Played run = play(exampleScript("wasted_in_water.script"));
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;
  const size_t drive = after(run.out, "drive-to Water");
  const size_t loading = after(run.out, "scene Loading 7", drive);
  EXPECT_NE(loading, std::string::npos) << run.out;
  // Searching from the Loading line leaves out the visit to GamePlay that came before the drive.
  EXPECT_NE(after(run.out, "scene GamePlay 3", loading), std::string::npos) << run.out;
}

}  // namespace
