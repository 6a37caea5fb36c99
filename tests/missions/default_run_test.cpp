#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "app/default_script.h"
#include "app/runner.h"
#include "app/script.h"
#include "platform/prefs.h"
#include "tests/support/run_script.h"

namespace {

using namespace runner;

using Played = testing_support::PlayedRun;
Played play(std::string_view source) {
  return testing_support::playGameScript(source);
}

// The default run rides the road of one mission: the call, a checkpoint
// mission driven through, the reward doubled and paid. Around it the dog
// fetches, the map line leads to the car and hides there, an arrow trail
// guides the mission, traffic is wrecked and a route line crosses the mesh.
TEST(DefaultRun, CompletesACheckpointMissionAndPaysTheDoubledReward) {
  const Played run = play(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;

  const std::vector<std::string> inOrder = {
      "event Kelvor_Dog_Throw_Ball",
      // Both ends on the mesh: five points a segment, the last corner and both ends.
      "log info MapLine line 8 points from",
      "log info ArrowTrailStart arrows 4 built 4 published 4 on",
      "log info MapLine line 0 points",
      "text missionDescriptionText \"Pass through 5 checkpoints\"",
      "event Kelvor_Mission_popup_On",
      "event Kelvor_MissionAccept",
      "event Kelvor_ChcekpointMissionStart",
      "log info ArrowTrail0 arrows",
      "text ProgressText \"Checkpoints Passed: 5\"",
      "event Kelvor_CheckpointMissionSuccess",
      "text resultText \"Mission Completed!\"",
      "tap okButton",
  };
  size_t at = 0;
  ASSERT_TRUE(testing_support::tracedInOrder(run.out, inOrder, &at));
  std::smatch paid;
  const std::string rest = run.out.substr(at);
  ASSERT_TRUE(std::regex_search(rest, paid, std::regex(R"(coins (\d+) \+(\d+)\n)"))) << rest;
  const int reward = std::stoi(paid[2]);
  EXPECT_GE(reward, 1400);
  EXPECT_LE(reward, 2000);
  EXPECT_EQ(reward % 2, 0);

  const size_t wreck = run.out.find("event Kelvor_CarDestroy_notMission", at);
  ASSERT_NE(wreck, std::string::npos) << rest;
  const size_t collection = run.out.find("event Kelvor_CarCollectionMissionStart", wreck);
  ASSERT_NE(collection, std::string::npos) << rest;
  std::smatch route;
  const std::string after = run.out.substr(collection);
  ASSERT_TRUE(std::regex_search(after, route, std::regex(R"(log info Path line (\d+) points)")))
      << after;
  EXPECT_GE(std::stoi(route[1]), 3);  // corners round the way, and the destination
}

// The run leaves the menu by its buttons: day 1's reward, the settings, a
// name, mask 1 bought and worn, the garage's free coins spent on car 1, which then stands at the
// first parking marker of the open world. A second run on the store the first left goes the same
// way.
TEST(DefaultRun, LeavesTheMenuThroughTheGarageOnAFreshStoreAndOnTheStoreItLeft) {
  const auto store = platform::PrefsStore::memory();
  for (int pass = 1; pass <= 2; ++pass) {
    const Played run = testing_support::playGameScript(kDefaultScript, store);
    ASSERT_EQ(run.code, kExitOk) << "run " << pass << "\n" << run.err << run.out;
    const std::vector<std::string> inOrder = {
        "scene MainMenu 2",
        "text textReward \"You got 100 Bucks!\"",
        " +100\n",
        "event Kelvor_DailyReward_DoubleRewardPressed",
        " +100\n",
        "event Kelvor_DailyRewardClose",
        "event Kelvor_SettingOpen",
        "event Kelvor_SettingClose",
        "text displayText \"You entered: Kim\"",
        "text PlayerNameDeafultText \"Kim\"",
        " -200\n",
        "event Kelvor_SelectedFaceMask_1",
        "scene ModeSelection 5",
        "scene MainMenu 2",
        " +1000\n",
        "text priceText \"$1000\"",
        "text carNameText \"Sparrow GT\"",
        " -1000\n",
        "event Kelvor_eSelectedCar_1",
        "scene ModeSelection 5",
        "event Kelvor_OpenWorldModeSelected",
        "scene Loading 7",
        "scene GamePlay 3",
        "log info ParkedCar1 at 6.00 0.00 14.00",
        "event Kelvor_GetInCar1",
        "event Kelvor_CheckpointMissionSuccess",
        "tap Star5",  // the rating, then the store's review
        "review request ok",
        "review launch done",
    };
    ASSERT_TRUE(testing_support::tracedInOrder(run.out, inOrder)) << "run " << pass;
  }
  EXPECT_EQ(store->getInt("Car1"), 1);
  EXPECT_EQ(store->getString("PlayerName"), "Kim");
  EXPECT_EQ(store->getInt("Mask1"), 1);
  EXPECT_EQ(store->getInt("LastReward"), 1);
  EXPECT_EQ(store->getInt("ShowRateUs"), 1);
}

// Before the first call a timed offer opens on foot and is driven once for an
// ad; then three ads at a locked parked car unlock it for good, and the
// mission is driven in it. The offer keys are forgotten first, so a second run
// on the store the first left goes the same way.
TEST(DefaultRun, DrivesATimedOfferOnceAndUnlocksALockedCarByAdsOnEitherStore) {
  const auto store = platform::PrefsStore::memory();
  for (int pass = 1; pass <= 2; ++pass) {
    const Played run = testing_support::playGameScript(kDefaultScript, store);
    ASSERT_EQ(run.code, kExitOk) << "run " << pass << "\n" << run.err << run.out;
    const std::vector<std::string> inOrder = {
        "event Kelvor_GetOutOfCar",
        "text OfferLoadingText \"Showing Offer in 5\"",
        "text OfferLoadingText \"Showing Offer in 0\"",
        "tap showAd3",
        "ad show mediation rewarded",
        "ad reward mediation rewarded",
        "event Kelvor_GetInCar10",
        "event Kelvor_GetOutOfCar",
        "tap GetinBtn",
        "tap UnlockWithRewardButton2",
        "text RewardSeenText2 \"1\"",
        "ad reward mediation rewarded",
        "tap UnlockWithRewardButton2",
        "ad reward mediation rewarded",
        "tap UnlockWithRewardButton2",
        "text RewardSeenText2 \"2\"",
        "ad reward mediation rewarded",
        "event Kelvor_GetInCar9",
        "event Kelvor_Mission_popup_On",
        "event Kelvor_CheckpointMissionSuccess",
    };
    ASSERT_TRUE(testing_support::tracedInOrder(run.out, inOrder)) << "run " << pass;
    EXPECT_EQ(store->getInt("Car9"), 1) << "run " << pass;
    EXPECT_EQ(store->getInt("RewardScene2"), 2) << "run " << pass;
    EXPECT_FALSE(store->hasKey("Car10")) << "run " << pass;  // driven once, not owned
  }
}

// The first coin change in `trace` after `from`; 0 when there is none.
int paidAfter(const std::string& trace, size_t from) {
  std::smatch paid;
  const std::string rest = trace.substr(from);
  if (!std::regex_search(rest, paid, std::regex(R"(coins \d+ ([+-]\d+)\n)"))) return 0;
  return std::stoi(paid[1]);
}

// The height of the next `where PlayerCarN` line after `from`; -1 when there is none.
float heightAfter(const std::string& trace, size_t from) {
  std::smatch at;
  const std::string rest = trace.substr(from);
  if (!std::regex_search(rest, at, std::regex(R"(log info PlayerCar\d+ at \S+ (\S+) )"))) return -1;
  return std::stof(at[1]);
}

// After the first payout: the radio's next station, a declined call, the
// speed camera above its limit paid and doubled, the money pickup, the ramp
// and the jump off the ground, a parking stay paid, pause and resume, a car
// delivered by the phone, the car collection, and home from the pause menu.
TEST(DefaultRun, ShowsTheDrivingExtrasAndGoesHomeFromThePause) {
  const Played run = play(kDefaultScript);
  ASSERT_EQ(run.code, kExitOk) << run.err << run.out;
  const std::string& out = run.out;
  size_t at = 0;
  ASSERT_TRUE(testing_support::tracedInOrder(
      out, {"tap Star5", "event Kelvor_RadioNextSong", "event Kelvor_Mission_Deny"}, &at));

  // The capture's own money animation pays 50 before the panel's payout.
  const size_t paidOut = out.find("tap SpeedContinueButton", at);
  ASSERT_NE(paidOut, std::string::npos) << out;
  const std::string panel = out.substr(at, paidOut - at);
  std::smatch captured;
  ASSERT_TRUE(std::regex_search(panel, captured,
                                std::regex(R"(text speedCheckText "Speed Captured (\d+)km/h")")))
      << panel;
  EXPECT_GT(std::stoi(captured[1]), 50);
  EXPECT_TRUE(testing_support::tracedInOrder(
      panel, {"event Kelvor_SpeedCamera_Checked", "tap SpeedTwoXButton",
              "ad reward mediation rewarded", " +50\n"}));
  const int speedReward = paidAfter(out, paidOut);
  EXPECT_GT(speedReward, 50);
  EXPECT_EQ(speedReward % 2, 0) << "doubled";

  // Past the next declined call, the pickup's animation pays 50; then the
  // ramp and the jump each show the car off the ground.
  const size_t ramp = out.find("tap RampButton", paidOut);
  ASSERT_NE(ramp, std::string::npos) << out;
  EXPECT_TRUE(testing_support::tracedInOrder(out.substr(paidOut, ramp - paidOut),
                                             {"event Kelvor_Mission_Deny", " +50\n"}));
  EXPECT_GT(heightAfter(out, ramp), 0.5f) << "over the ramp";
  const size_t jump = out.find("tap JumpButton", ramp);
  ASSERT_NE(jump, std::string::npos) << out;
  EXPECT_GT(heightAfter(out, jump), 0.5f) << "in the jump";

  ASSERT_TRUE(testing_support::tracedInOrder(
      out.substr(jump),
      {"event Kelvor_Mission_Deny", "event Kelvor_VehicleParked", "tap ParkingContinueButton"},
      &at));
  at += jump;
  EXPECT_GT(paidAfter(out, at), 0) << "the stay paid";

  EXPECT_TRUE(testing_support::tracedInOrder(
      out.substr(at),
      {"event Kelvor_GamePaused", "event Kelvor_GameResumed", "event Kelvor_GetOutOfCar",
       "event Kelvor_GameMobileOpen", "event Kelvor_MobileCarSpawned", "event Kelvor_GetInCar3",
       "event Kelvor_CarCollectionMissionStart", "event Kelvor_GamePaused", "tap HomeButton",
       "scene MainMenu 2"}));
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
