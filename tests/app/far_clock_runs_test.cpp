// The daily reward under clocks at the ends of what a date holds: one claim
// pays once, and one whose time could not be read back pays nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "platform/headless/prefs.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;
using namespace runner;

struct FarClockCase {
  const char* name;
  const char* clock;
  const char* before;  // script lines before the claim
  int debugHours;      // "DebugTime" stored before the run
  int paid;            // claims paid
};

void PrintTo(const FarClockCase& c, std::ostream* os) {
  *os << c.name;
}

class FarClock : public ::testing::TestWithParam<FarClockCase> {};

TEST_P(FarClock, AClaimPaysAtMostOnce) {
  const FarClockCase& c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() / ("rudeza-far-clock-" + std::to_string(getpid()) + "-" + c.name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string db = (dir / "prefs.db").string();
  platform::headless::openSqliteStore(db)->setInt("DebugTime", c.debugHours);
  const std::string script = (dir / "claim.script").string();
  // The launch, the claim, then the panel again after a return from the
  // background; a run that pays once stops at the first tap of a claim
  // button that is gone.
  std::ofstream(script) << "forget LastReward LastRewardTime\n"
                        << c.before
                        << "wait 25\n"
                           "tap buttonClaim\ntap buttonCloseReward\n"
                           "background\nforeground\nwait 1\n"
                           "tap buttonClaim\ntap buttonCloseReward\n"
                           "tap buttonClaim\n";
  std::ostringstream out, err;
  runMain({"--prefs", db, "--script", script, "--clock", c.clock}, out, err);
  const std::string trace = out.str();
  const std::regex claimed(" log info  Reward \\[\\d\\] Claimed!\n");
  const auto paid = std::distance(std::sregex_iterator(trace.begin(), trace.end(), claimed), {});
  EXPECT_EQ(paid, c.paid) << trace;
  if (c.paid == 0) {
    EXPECT_NE(trace.find("cannot be stored and read back; the claim is refused"),
              std::string::npos);
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FarClock,
    ::testing::Values(FarClockCase{"LastSecondOfTheCalendar", "9999-12-31T23:59:59", "", 0, 1},
                      FarClockCase{"MovedOnByTheMostTheClockTakes", "2027-01-01T07:00:00",
                                   "clock +87649415\n", 0, 1},
                      FarClockCase{"PastTheEndWithAnOffset", "9999-12-31T23:59:50+05:00", "", 0, 1},
                      // A stored debug offset that no date can hold: refused, never paid.
                      FarClockCase{"DebugTimePastEveryDate", "2027-01-01T07:00:00", "", 2000000000,
                                   0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
