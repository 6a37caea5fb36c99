#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/default_script.h"
#include "app/runner.h"
#include "app/script.h"
#include "tests/support/run_script.h"

namespace {

using namespace runner;

using Played = testing_support::PlayedRun;
constexpr auto play = testing_support::playGameScript;

// The default run rides the road of one mission: the call, a checkpoint
// mission driven through, the reward doubled and paid.
TEST(DefaultRun, CompletesACheckpointMissionAndPaysTheDoubledReward) {
  const Played run = play(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;

  const std::vector<std::string> inOrder = {
      "text missionDescriptionText \"Pass through 5 checkpoints\"",
      "event Kelvor_Mission_popup_On",
      "event Kelvor_MissionAccept",
      "event Kelvor_ChcekpointMissionStart",
      "text ProgressText \"Checkpoints Passed: 5\"",
      "event Kelvor_CheckpointMissionSuccess",
      "text resultText \"Mission Completed!\"",
      "tap okButton",
  };
  size_t at = 0;
  for (const std::string& line : inOrder) {
    const size_t found = run.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << run.out;
    at = found;
  }
  std::smatch paid;
  const std::string rest = run.out.substr(at);
  ASSERT_TRUE(std::regex_search(rest, paid, std::regex(R"(coins (\d+) \+(\d+)\n)"))) << rest;
  const int reward = std::stoi(paid[2]);
  EXPECT_GE(reward, 1400);
  EXPECT_LE(reward, 2000);
  EXPECT_EQ(reward % 2, 0);
}

TEST(SeedAction, RefusesAnythingButAWholeNumber) {
  for (const char* line : {"seed", "seed -1", "seed 1.5", "seed x"}) {
    const ParsedScript parsed = parseScript(line);
    ASSERT_TRUE(parsed.error) << line;
    EXPECT_NE(parsed.error->message.find("seed needs a whole number"), std::string::npos)
        << parsed.error->message;
  }
  EXPECT_FALSE(parseScript("seed 18446744073709551615").error);
}

}  // namespace
