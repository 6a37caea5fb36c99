/*
 * Plays missions in the gameplay scene and checks how they end: the clock running out, the goal
 * being met, and the reward being counted up, doubled and paid when the panel closes. Tests open
 * the scene, get into a car and start a mission, in that order, since a call has to ring before it
 * can be accepted. Goals are mostly met by raising flags on the shared mission system, which picks
 * them up on a later frame. Two clocks matter throughout: mission time follows the time scale,
 * while the result delay and the reward count run in real time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/missions/mission_fixture.h"

namespace mission_tests {
namespace {

// Each kind against its clock ----------------------------------------------------------

struct KindCase {
  Kind kind;
  // Game seconds from activation to failure. The clock test allows little slack around it, so a
  // change to a mission's length has to be made here too.
  float duration;
  const char* success;
  // Meets the goal: called once per frame until the mission is won.
  std::function<void(Missions&)> progress;
};

// The controller reads its speed from the body each step.
void holdSpeed(Missions& t, float kmh) {
  // Dividing by 3.6 turns km/h into metres per second, so 205 becomes about 56.9. A negative speed
  // points the velocity against the car's forward axis, which is how a test reverses.
  t.body().velocity = t.car().transform().forward() * (kmh / 3.6f);
}

// The speed case works through the car's body; the other four raise the mission system's flag
// directly. As the flag goes up again before each frame, a goal that needs several passes is
// counted one frame at a time.
const KindCase kKinds[] = {
    {Kind::SpeedCheck, 40, "Kelvor_SpeedMissionSuccess", [](Missions& t) { holdSpeed(t, 205); }},
    {Kind::StuntJump, 60, "Kelvor_JumpMissionSuccess", [](Missions& t) { t.ms().Jumped = true; }},
    {Kind::CarsCollection, 120, "Kelvor_CarCollectionMissionSuccess",
     [](Missions& t) { t.ms().CarCollected = true; }},
    {Kind::CarsBlast, 120, "Kelvor_CarDestuructionMissionSuccess",
     [](Missions& t) { t.ms().CarBlasted = true; }},
    {Kind::Checkpoints, 120, "Kelvor_CheckpointMissionSuccess",
     [](Missions& t) { t.ms().CheckpointPassed = true; }},
};

// GoogleTest finds this through the argument's namespace and prints the event name when a case
// fails, instead of dumping the struct's bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.success;
}

class EachKind : public Missions, public ::testing::WithParamInterface<KindCase> {
 protected:
  void SetUp() override {
    // Registers the scenes that open() loads, so it has to come first.
    Missions::SetUp();
    open();
    drive();
    start(GetParam().kind);
  }
};

TEST_P(EachKind, FailsWhenItsClockRunsOut) {
  const int mrecs = adCount("mrec");
  // Brackets the end of the clock. For a duration of 40 the panel must still be closed after 39.9
  // game seconds and be open by 40.02.
  runGame(GetParam().duration - 0.1);
  EXPECT_FALSE(resultOpen());
  runGame(0.12);
  ASSERT_TRUE(resultOpen());
  EXPECT_EQ(text(ms().resultText), "Mission Failed!");
  EXPECT_EQ(text(ms().MissionRewardText), "0");
  EXPECT_TRUE(shown(ms().MissionContinueButton));
  EXPECT_FALSE(shown(ms().MissionTwoXButton));
  EXPECT_FALSE(shown(ms().missionActivePanel));
  EXPECT_FALSE(ms().MissionSuccess);
  EXPECT_FALSE(ms().DestroyMission);
  EXPECT_TRUE(lm().PopupOn);
  // The open panel holds the game at a twentieth of normal speed, so waits from here on are given
  // in real seconds through runFor().
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  // Drag tells the states apart: 200 after a failure, 5 after a win, and 0.01 once a won panel has
  // been closed.
  EXPECT_FLOAT_EQ(body().drag, 200);
  EXPECT_EQ(events("Kelvor_MissionFailed"), 1);
  EXPECT_EQ(adCount("mrec"), mrecs + 1);
  // Nothing follows a failure: no count, no win.
  h().runFor(30);
  // Thirty real seconds outlast the twenty that a won reward takes to count up, so a count started
  // after a failure would have changed the figure by now.
  EXPECT_EQ(text(ms().MissionRewardText), "0");
  EXPECT_EQ(events(GetParam().success), 0);
}

TEST_P(EachKind, WinsWhenItsGoalIsMetAndShowsTheResultAfterTwoSecondsOfRealTime) {
  const int mrecs = adCount("mrec");
  // The speed and collection missions are won by a single success; the others take as many as the
  // catalogue entry asks for.
  const int needed = GetParam().kind == Kind::SpeedCheck || GetParam().kind == Kind::CarsCollection
                         ? 1
                         : ms().currentMission->objectiveCount;
  // PopupOn marks the win and ends the loop, so no further flag is raised and the count stays
  // exactly at the goal. The limit of 50 frames turns a goal that is never met into a failed
  // assertion instead of an endless loop.
  for (int frame = 0; frame < 50 && !lm().PopupOn; ++frame) {
    GetParam().progress(*this);
    h().runFrames(1);
  }
  ASSERT_TRUE(lm().PopupOn);
  if (GetParam().kind != Kind::SpeedCheck && GetParam().kind != Kind::CarsCollection) {
    EXPECT_EQ(ms().currentObjectiveCount, needed);
  }
  EXPECT_EQ(events(GetParam().success), 1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_TRUE(shown(lm().MoneyAnim));
  EXPECT_TRUE(sound().MissionSuccess->isPlaying());
  EXPECT_FLOAT_EQ(body().drag, 5);
  EXPECT_FALSE(lm().CarEngine->engineRunning);
  EXPECT_FALSE(ms().DestroyMission);

  // The delay ignores the time scale. Two seconds of game time at 0.05 would last forty real ones,
  // yet the panel has to open between 2.15 and 2.25 real seconds after the win.
  h().runFor(2.15);
  EXPECT_FALSE(resultOpen());
  h().runFor(0.1);
  ASSERT_TRUE(resultOpen());
  EXPECT_EQ(text(ms().resultText), "Mission Completed!");
  EXPECT_TRUE(ms().MissionSuccess);
  EXPECT_FALSE(shown(ms().missionActivePanel));
  // The amount is drawn at random, so only its range can be checked.
  EXPECT_GE(ms().MissionRewardAmount, 700);
  EXPECT_LE(ms().MissionRewardAmount, 1000);
  EXPECT_EQ(adCount("mrec"), mrecs + 1);
  EXPECT_EQ(events("Kelvor_MissionFailed"), 0);
}

// Skips the seven characters of the shared event prefix to name each test, so
// "Kelvor_JumpMissionSuccess" gives "JumpMissionSuccess". An event added to the table needs a
// prefix of the same length and a remainder that is unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.success + 7); });

TEST_F(Missions, AFlagRaisedTwiceBeforeTheNextFrameCountsOnce) {
  open();
  drive();
  start(Kind::StuntJump);
  // Jumped is a flag and not a counter, so two landings within one frame merge into one. The
  // second frame below shows that the flag is used up and does not count again.
  ms().Jumped = true;
  ms().Jumped = true;
  h().runFrames(2);
  EXPECT_EQ(ms().currentObjectiveCount, 1);
  EXPECT_EQ(text(ms().ProgressText), "Jump Count: 1");
}

TEST_F(Missions, ReverseSpeedNeverMeetsASpeedTarget) {
  open();
  drive();
  start(Kind::SpeedCheck);
  for (int frame = 0; frame < 10; ++frame) {
    // At 250 km/h backwards the car is faster than the 205 that wins the speed case, so a check
    // that dropped the sign would end the mission here.
    holdSpeed(*this, -250);
    h().runFrames(1);
  }
  EXPECT_LT(car().speed, 0);
  EXPECT_FALSE(lm().PopupOn);
}

TEST_F(Missions, AStuntLandedInAnotherMissionCountsInTheNextStuntMission) {
  open();
  drive();
  start(Kind::SpeedCheck);
  // A speed mission does not use this flag, and neither its failure nor the close of its panel
  // clears it. The next stunt mission therefore finds it raised and counts it at once.
  ms().Jumped = true;
  failAndClose();
  EXPECT_TRUE(ms().Jumped);
  start(Kind::StuntJump);
  h().runFrames(1);
  EXPECT_EQ(ms().currentObjectiveCount, 1);
}

struct TimerCase {
  float left;
  const char* shown;
};

class TimerText : public Missions, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerText, ShowsWholeMinutesAndSeconds) {
  open();
  drive();
  start(Kind::CarsBlast);
  lm().PopupOn = true;  // holds the clock
  ms().missionTimer = GetParam().left;
  // Called directly so that the text is built from exactly the value just set, without running a
  // frame.
  ms().UpdateMissionUI();
  EXPECT_EQ(text(ms().timerText), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, TimerText,
                         ::testing::Values(TimerCase{95.5f, "01:35"}, TimerCase{5, "00:05"},
                                           TimerCase{0.4f, "00:00"}, TimerCase{120, "02:00"},
                                           TimerCase{59.99f, "00:59"}));

// One outcome per mission ----------------------------------------------------------------

TEST_F(Missions, AGoalMetInTheFrameTheClockRunsOutStaysAFailure) {
  open();
  drive();
  start(Kind::CarsCollection);
  // Both outcomes fall due in the same frame: a millisecond is less than one frame of a sixtieth
  // of a second, and the goal flag is already up.
  ms().missionTimer = 0.001f;
  ms().CarCollected = true;
  h().runFrames(1);
  ASSERT_TRUE(resultOpen());
  EXPECT_EQ(text(ms().resultText), "Mission Failed!");
  ASSERT_TRUE(tap("okButton"));
  const int before = wallet();
  // Five seconds is longer than the two-second delay of a win, so a success still waiting behind
  // the failure would open its panel or pay within this time.
  h().runFor(5);
  EXPECT_FALSE(resultOpen());
  EXPECT_EQ(events("Kelvor_CarCollectionMissionSuccess"), 0);
  EXPECT_EQ(wallet(), before);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// Reward, 2x and close ------------------------------------------------------------------

class Reward : public Missions {
 protected:
  // Returns as soon as the result panel is open, before the reward has counted up; tests that need
  // the buttons call waitForTwoX() next. The boot options choose whether there is an ad manager
  // and whether the rating prompt can appear.
  void win(Boot boot = {}) {
    open(boot);
    drive();
    start(Kind::CarsBlast);
    // Sets the count one short of the goal, so the single flag below completes it. This has to
    // follow start(), which decides what currentMission is.
    ms().currentObjectiveCount = ms().currentMission->objectiveCount - 1;
    ms().CarBlasted = true;
    waitForResult();
  }
  // A later win in the same scene: a stunt mission one jump short of its goal.
  void winAgain() {
    // Needs a player who is in a car and an earlier panel that has been closed, because a new call
    // has to ring and be accepted.
    start(Kind::StuntJump);
    ms().currentObjectiveCount = ms().currentMission->objectiveCount - 1;
    ms().Jumped = true;
    waitForResult();
  }
};

TEST_F(Reward, CountsUpOverTwentySecondsOfRealTimeThenOffersTwoX) {
  win();
  // Unscaled time is the right measure here: at a scale of 0.05, twenty real seconds are only one
  // second on the game clock.
  const double opened = h().app().time.unscaledTime;
  const int amount = ms().MissionRewardAmount;
  EXPECT_FALSE(shown(ms().MissionTwoXButton));
  h().runFor(10);
  const int halfway = std::stoi(text(ms().MissionRewardText));
  EXPECT_GT(halfway, amount / 2);  // eases out
  EXPECT_LT(halfway, amount);
  ASSERT_TRUE(h().runUntil([this] { return shown(ms().MissionTwoXButton); }, 15));
  EXPECT_NEAR(h().app().time.unscaledTime - opened, 20, 0.1);
  EXPECT_EQ(text(ms().MissionRewardText), std::to_string(amount));
  EXPECT_TRUE(shown(ms().MissionNothanksButton));
  EXPECT_FALSE(shown(ms().MissionContinueButton));
}

TEST_F(Reward, WithoutAnAdManagerTwoXDoublesAtOnceAndTheClosePaysTheDoubleOnce) {
  Boot boot;
  boot.ads = false;
  win(boot);
  waitForTwoX();
  // The animation pays coins of its own. If the wallet were read before it ended, that payment
  // would be mixed into the difference checked below.
  waitForMoneyAnimation();
  const int amount = ms().MissionRewardAmount;
  const int before = wallet();
  ASSERT_TRUE(tap("MissionTwoXButton"));
  EXPECT_EQ(ms().MissionRewardAmount, 2 * amount);
  EXPECT_FALSE(shown(ms().MissionTwoXButton));
  EXPECT_FALSE(shown(ms().MissionRewardTwoXTimerFill->object()));
  h().runFrames(2);
  EXPECT_LT(std::stoi(text(ms().MissionRewardText)), amount);  // counts again from 0
  ASSERT_TRUE(h().runUntil([this] { return shown(ms().MissionContinueButton); }, 25));
  EXPECT_EQ(text(ms().MissionRewardText), std::to_string(2 * amount));
  EXPECT_TRUE(shown(ms().MissionRewardTakenText));

  ASSERT_TRUE(tap("okButton"));
  // A drawn 800 pays 1600 in all: the close pays the doubled amount alone, not the single amount
  // and the double together.
  EXPECT_EQ(wallet(), before + 2 * amount);
  EXPECT_FALSE(tryTap("okButton"));  // gone with its panel
  h().runFrames(5);
  EXPECT_EQ(wallet(), before + 2 * amount);
}

TEST_F(Reward, TheCloseRestoresTheGameAndLogsTheFailedEventAfterAWinToo) {
  win();
  waitForTwoX();
  const int amount = ms().MissionRewardAmount;
  const int before = wallet();
  const int interstitials = adCount("interstitial");
  const int banners = adCount("banner");
  ASSERT_TRUE(tap("MissionNothanksButton"));
  EXPECT_FALSE(shown(ms().MissionTwoXButton));
  EXPECT_TRUE(shown(ms().MissionContinueButton));
  EXPECT_EQ(adCount("interstitial"), interstitials + 1);
  ASSERT_TRUE(tap("okButton"));

  EXPECT_EQ(wallet(), before + amount);
  // The economy's own coin count and the stored preference have to agree after the payment.
  EXPECT_EQ(Zorvat::RudezaGame::Economy::instance->GetCoins(), wallet());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FALSE(ms().isMissionActive);
  EXPECT_FALSE(resultOpen());
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(ms().popupTimer, 0);
  EXPECT_FLOAT_EQ(body().drag, 0.01f);
  EXPECT_TRUE(lm().CarEngine->engineRunning);
  EXPECT_TRUE(shown(lm().GetOutBtn));
  EXPECT_TRUE(shown(lm().RampButton));
  EXPECT_FALSE(shown(ms().MissionContinueButton));
  // Closing the panel logs this event whatever the outcome, hence one even after a win.
  EXPECT_EQ(events("Kelvor_MissionFailed"), 1);
  EXPECT_EQ(adCount("banner"), banners + 1);
  // The wallet on screen catches up in the next frame.
  Text& coins = *named("Coins").getComponent<Text>();
  EXPECT_EQ(coins.text(), std::to_string(before));
  h().runFrames(1);
  EXPECT_EQ(coins.text(), std::to_string(before + amount));
}

// The first run of a player who has not rated yet: the prompt comes after a
// won mission's close and after a declined call, never after a failure.
TEST_F(Reward, TheRatingPromptFollowsAWinsCloseAndADeclinedCallButNotAFailure) {
  enum class Ending { Won, Failed, Declined };
  struct Case {
    const char* name;
    Ending ending;
    bool prompted;
  };
  for (const Case& c : {Case{"won", Ending::Won, true}, Case{"failed", Ending::Failed, false},
                        Case{"declined", Ending::Declined, true}}) {
    SCOPED_TRACE(c.name);
    Boot boot;
    // Leaves the rating preference unwritten in open(), so the prompt is still due.
    boot.rated = false;
    if (c.ending == Ending::Won) {
      win(boot);
      waitForTwoX();
      ASSERT_TRUE(tap("MissionNothanksButton"));
    } else {
      open(boot);
      drive();
    }
    // Looked up inside the loop because each case opens a new app with its own scene; an object
    // from the previous case would be gone.
    const Ref<Object> prompt = named("rateUsPopup");
    if (c.ending == Ending::Failed) {
      start(Kind::SpeedCheck);
      runOut();
    } else if (c.ending == Ending::Declined) {
      ring();
      EXPECT_FALSE(shown(prompt)) << "not while the phone rings";
      ASSERT_TRUE(tap("rejectButton"));
    }
    // A declined call has no result panel, so there is nothing to close before the prompt is
    // checked.
    if (c.ending != Ending::Declined) {
      EXPECT_FALSE(shown(prompt)) << "not over the result panel";
      ASSERT_TRUE(tap("okButton"));
    }
    EXPECT_EQ(shown(prompt), c.prompted);
    // The prompt stops the game with a scale of 0; without it the game is back at normal speed.
    EXPECT_EQ(Time::timeScale(), c.prompted ? 0 : 1);
  }
}

TEST_F(Reward, AFailedMissionPaysNothingAndLogsTheFailedEventTwice) {
  open();
  drive();
  start(Kind::SpeedCheck);
  const int before = wallet();
  failAndClose();
  EXPECT_EQ(wallet(), before);
  // The first is logged when the clock runs out, the second when the panel closes.
  EXPECT_EQ(events("Kelvor_MissionFailed"), 2);
}

TEST_F(Reward, WithAnAdManagerOnlyTheRewardDoubles) {
  win();
  waitForTwoX();
  const int amount = ms().MissionRewardAmount;
  ASSERT_TRUE(tap("MissionTwoXButton"));
  ASSERT_EQ(adCount("rewarded"), 1);
  h().runFrames(5);
  EXPECT_EQ(ms().MissionRewardAmount, amount);
  EXPECT_TRUE(shown(ms().MissionTwoXButton));  // no ad, no change
  // The recording ad manager keeps the reward callback instead of calling it, so this call plays
  // the part of an ad watched to its end.
  ads()->rewards[0]();
  EXPECT_EQ(ms().MissionRewardAmount, 2 * amount);
  EXPECT_FALSE(shown(ms().MissionTwoXButton));
}

TEST_F(Reward, ASecondRewardForTheSamePanelDoesNothing) {
  win();
  waitForTwoX();
  const int amount = ms().MissionRewardAmount;
  ASSERT_TRUE(tap("MissionTwoXButton"));
  // The button stays up until a reward arrives, so a second tap can ask for a second ad.
  ASSERT_TRUE(tap("MissionTwoXButton"));
  ASSERT_EQ(ads()->rewards.size(), 2u);
  ads()->rewards[0]();
  ads()->rewards[1]();
  // The second callback must change nothing: a drawn 800 ends at 1600, not 3200.
  EXPECT_EQ(ms().MissionRewardAmount, 2 * amount);
}

TEST_F(Reward, ARewardArrivingAfterThePanelClosedDoesNothing) {
  win();
  waitForTwoX();
  const int amount = ms().MissionRewardAmount;
  ASSERT_TRUE(tap("MissionTwoXButton"));
  ASSERT_TRUE(tap("MissionNothanksButton"));
  ASSERT_TRUE(tap("okButton"));
  waitForMoneyAnimation();
  const int paid = wallet();
  ads()->rewards[0]();
  h().runFor(30);
  EXPECT_EQ(ms().MissionRewardAmount, amount);
  EXPECT_EQ(wallet(), paid);
  // If this flag stayed set, the next count would use the stored amount instead of drawing a new
  // one.
  EXPECT_FALSE(CountUpNumberMission::Instance->TwoXPressed);

  // The next win draws its own reward and offers 2x again.
  winAgain();
  waitForTwoX();
  EXPECT_GE(ms().MissionRewardAmount, 700);
  EXPECT_LE(ms().MissionRewardAmount, 1000);
}

TEST_F(Reward, ClosingDuringTheDoubledCountStopsItAndTheNextPanelStartsClean) {
  win();
  waitForTwoX();
  ASSERT_TRUE(tap("MissionTwoXButton"));
  ASSERT_TRUE(tap("MissionNothanksButton"));
  ads()->rewards[0]();
  h().runFor(2);  // a tenth of the doubled count
  const int doubled = ms().MissionRewardAmount;
  const int paid = wallet();
  ASSERT_TRUE(tap("okButton"));
  // The close pays the full doubled amount even though the figure on screen has counted for only
  // two of its twenty seconds.
  EXPECT_EQ(wallet(), paid + doubled);
  const std::string figure = text(ms().MissionRewardText);
  h().runFor(3);
  EXPECT_EQ(text(ms().MissionRewardText), figure);
  // activeSelf() reads the button's own state, so it tells something even while the panel around
  // it is hidden.
  EXPECT_FALSE(ms().MissionTwoXButton->activeSelf());

  start(Kind::SpeedCheck);
  runOut();
  EXPECT_FALSE(shown(ms().MissionTwoXButton));
  EXPECT_FALSE(shown(ms().MissionNothanksButton));
  EXPECT_FALSE(shown(ms().MissionRewardTakenText));
  EXPECT_EQ(text(ms().MissionRewardText), "0");
  EXPECT_EQ(adCount("rewarded"), 1);
}

TEST_F(Reward, ARewardArrivingAfterTheSceneWentDoesNothing) {
  win();
  waitForTwoX();
  ASSERT_TRUE(tap("MissionTwoXButton"));
  // The ad manager was set up by the Boot scene and outlives this load, so it still holds a
  // callback from the panel that has gone. From here on ms() is the new scene's mission system.
  reload();
  ads()->rewards[0]();
  h().runFrames(2);
  EXPECT_FALSE(resultOpen());
  EXPECT_EQ(ms().MissionRewardAmount, 0);
}

}  // namespace
}  // namespace mission_tests

namespace mission_tests {
namespace {

TEST_F(Reward, APanelThatOpensNeverInheritsADoubledCount) {
  open();
  drive();
  start(Kind::CarsBlast);
  // Five lies outside the drawn range. With TwoXPressed set, a count runs to the stored amount, so
  // a panel that kept the stale flag would end on 5 and miss the range below.
  ms().MissionRewardAmount = 5;
  CountUpNumberMission::Instance->TwoXPressed = true;  // as a stale 2x would leave it
  ms().currentObjectiveCount = ms().currentMission->objectiveCount - 1;
  ms().CarBlasted = true;
  waitForResult();
  waitForTwoX();
  EXPECT_GE(ms().MissionRewardAmount, 700);
  EXPECT_LE(ms().MissionRewardAmount, 1000);
  EXPECT_FALSE(shown(ms().MissionContinueButton));
}

// The three count-ups: each draws into its own amount and figure and offers
// its own buttons.
struct CountUpCase {
  const char* name;
  std::function<RewardCountUp&(Object&)> add;
  // Returns a reference into the game's state, so the test can double the amount in place.
  std::function<int&(Missions&)> amount;
  // Hands the figure and the three buttons to the fields that the counter under test works on.
  std::function<void(Missions&, Text&, Object& twoX, Object& taken, Object& carryOn)> wire;
};

void PrintTo(const CountUpCase& c, std::ostream* os) {
  *os << c.name;
}

class CountUps : public Missions, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(CountUps, DrawThenCountToTheStoredAmountAfterTwoX) {
  open();
  const CountUpCase& c = GetParam();
  Object& panel = Object::create("Panel");
  Text& figure = Object::create("Figure", &panel).addComponent<Text>();
  Object& twoX = Object::create("TwoX", &panel);
  Object& taken = Object::create("Taken", &panel);
  Object& carryOn = Object::create("Continue", &panel);
  // All three start hidden, so each one seen later was switched on by the counter.
  for (Object* o : {&twoX, &taken, &carryOn}) o->setActive(false);
  c.wire(*this, figure, twoX, taken, carryOn);
  RewardCountUp& counter = c.add(panel);
  // Half a second keeps the test short; the waits of 0.55 seconds below run just past it.
  counter.countDuration = 0.5f;
  h().runFrames(1);

  counter.ShowRandomNumber();
  const int drawn = c.amount(*this);
  EXPECT_GE(drawn, 700);
  EXPECT_LE(drawn, 1000);
  h().runFor(0.55);
  EXPECT_EQ(figure.text(), std::to_string(drawn));
  EXPECT_TRUE(twoX.activeSelf());
  EXPECT_FALSE(taken.activeSelf());

  // No button is pressed here, so the test does by hand what accepting 2x amounts to: hide the
  // button, set the flag and double the stored amount.
  twoX.setActive(false);
  counter.TwoXPressed = true;
  c.amount(*this) *= 2;
  counter.ShowRandomNumber();
  // The double is at least 1400, above the top of the drawn range, so a fresh draw could not pass
  // for it.
  EXPECT_EQ(c.amount(*this), 2 * drawn);
  h().runFor(0.55);
  EXPECT_EQ(figure.text(), std::to_string(2 * drawn));
  EXPECT_TRUE(taken.activeSelf());
  EXPECT_TRUE(carryOn.activeSelf());
  EXPECT_FALSE(twoX.activeSelf());
}

// The lambdas spell out their reference return types because a deduced type would be a plain
// value, and doubling a copy would not reach the game. The mission panel's own counter is
// exercised by the Reward tests.
INSTANTIATE_TEST_SUITE_P(
    Members, CountUps,
    ::testing::Values(
        CountUpCase{"SpeedCamera",
                    [](Object& o) -> RewardCountUp& { return o.addComponent<CountUpNumber>(); },
                    [](Missions& t) -> int& { return t.lm().SpeedRewardAmount; },
                    [](Missions& t, Text& figure, Object& twoX, Object& taken, Object& carryOn) {
                      t.lm().SpeedRewardText = figure;
                      t.lm().SpeedTwoXButton = twoX;
                      t.lm().SpeedRewardTakenText = taken;
                      t.lm().SpeedContinueButton = carryOn;
                    }},
        CountUpCase{
            "Parking",
            [](Object& o) -> RewardCountUp& { return o.addComponent<CountUpNumberParking>(); },
            [](Missions& t) -> int& { return t.ms().ParkingRewardAmount; },
            [](Missions& t, Text& figure, Object& twoX, Object& taken, Object& carryOn) {
              t.ms().ParkingRewardText = figure;
              t.ms().ParkingTwoXButton = twoX;
              t.ms().ParkingRewardTakenText = taken;
              t.ms().ParkingContinueButton = carryOn;
            }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mission_tests

namespace mission_tests {
namespace {

// However the first panel was left, the next win offers both ways out again:
// with no ad ready, no thanks is the only one.
class NextPanel : public Reward, public ::testing::WithParamInterface<const char*> {};

TEST_P(NextPanel, OffersNoThanksAgain) {
  win();
  waitForTwoX();
  ASSERT_TRUE(tap(GetParam()));
  // The 2x button only asks for an ad, so its reward has to be delivered by hand. No thanks needs
  // no callback.
  if (std::string(GetParam()) == "MissionTwoXButton") ads()->rewards[0]();
  // After no thanks the continue button is up at once; after 2x it comes when the second
  // twenty-second count ends. The limit of 25 seconds covers both.
  ASSERT_TRUE(h().runUntil([this] { return shown(ms().MissionContinueButton); }, 25));
  ASSERT_TRUE(tap("okButton"));

  winAgain();
  waitForTwoX();
  EXPECT_TRUE(shown(ms().MissionNothanksButton));
  ASSERT_TRUE(tap("MissionNothanksButton"));
  EXPECT_TRUE(shown(ms().MissionContinueButton));
}

// The parameters serve both as button names to tap and as test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FirstLeftBy, NextPanel,
                         ::testing::Values("MissionTwoXButton", "MissionNothanksButton"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mission_tests
