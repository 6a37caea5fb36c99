/*
 * Plays the mission call through the real scene: driving time makes the phone ring, and the player
 * then declines, or accepts and is taken through a black screen into the mission. The tests share
 * the fixture's sequence of open(), drive() and ring(), with offer() fixing the kind where the
 * outcome depends on it. They check what the call changes around itself, such as time scale, sound
 * pause, popup flag, buttons and ad timers, and that each answer puts it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "gameplay/touch_input_button.h"
#include "platform/headless/ui.h"
#include "services/ingame_inapps.h"
#include "tests/missions/mission_fixture.h"

namespace mission_tests {
namespace {

// The call ---------------------------------------------------------------------

TEST_F(Missions, ThePhoneRingsWhenTheDrivingTimeReachesTheInterval) {
  open();
  drive();
  // popupShowTimer is the interval to reach, popupTimer the driving time counted towards it.
  ms().popupShowTimer = 3;
  const int frames = static_cast<int>(3 / kFrame);
  // Stopping five frames short and then allowing ten leaves room for rounding in the frame count,
  // while still pinning the ring to the interval.
  h().runFrames(frames - 5);
  EXPECT_FALSE(ms().MissionPopup);
  auto& throttle = *named("Throttle").getComponent<TouchInputButton>();
  // Pressed before the ring, so that its release can only come from the call.
  ASSERT_TRUE(platform::headless::pointerDown(throttle.object()));
  ASSERT_TRUE(h().runUntil([this] { return ms().MissionPopup; }, 10 * kFrame));
  EXPECT_FALSE(throttle.isPressing) << "the ring lets go of the driving buttons";

  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_TRUE(shown(ms().missionPopupPanel));
  ASSERT_TRUE(ms().currentMission);
  EXPECT_EQ(text(ms().missionDescriptionText), ms().currentMission->description);
  EXPECT_EQ(ms().popupTimer, 0);
  EXPECT_EQ(events("Kelvor_Mission_popup_On"), 1);
  // The ring and the music go on through the sound pause.
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(sound().MobileRing->isPlaying());
  EXPECT_FLOAT_EQ(sound().backgroundMusic->volume, 0.2f);
  EXPECT_TRUE(sound().backgroundMusic->ignoreListenerPause);
  // A sound without the exemption shows that it is given to chosen sources and not to all of them.
  EXPECT_FALSE(sound().MissionSuccess->ignoreListenerPause);
}

TEST_F(Missions, TheCallWaitsForAnAnswerWithoutTimingOut) {
  open();
  drive();
  ring();
  auto offered = ms().currentMission;
  h().runFor(60);
  EXPECT_TRUE(shown(ms().missionPopupPanel));
  // The same offer and a single event show that the call was neither withdrawn nor rung anew.
  EXPECT_EQ(ms().currentMission, offered);
  EXPECT_EQ(events("Kelvor_Mission_popup_On"), 1);
}

TEST_F(Missions, WithAZeroIntervalTheCallRingsInTheFirstDrivenFrame) {
  open();
  ms().popupShowTimer = 0;
  h().runFrames(30);
  EXPECT_FALSE(ms().MissionPopup);  // on foot
  drive();
  EXPECT_TRUE(ms().MissionPopup);
}

// hold(true) puts the hold on and hold(false) lifts it again; the fixture is passed in because the
// lambdas are not its members.
struct HoldCase {
  const char* name;
  std::function<void(Missions&, bool)> hold;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HoldCase; otherwise failures print the raw bytes.
void PrintTo(const HoldCase& c, std::ostream* os) {
  *os << c.name;
}

class CallHold : public Missions, public ::testing::WithParamInterface<HoldCase> {};

// The timer neither counts nor resets under a hold, and goes on afterwards.
TEST_P(CallHold, FreezesTheTimerAtItsValue) {
  Boot boot;
  // The RemoteSwitch case needs the remote settings; the other cases boot the same way.
  boot.remote = true;
  open(boot);
  drive();
  ms().popupShowTimer = 10;
  runGame(4);
  const float before = ms().popupTimer;
  EXPECT_NEAR(before, 4, 0.05);
  GetParam().hold(*this, true);
  // With 4 of 10 counted, 30 under the hold is far more than the 6 left, so a timer that kept
  // counting would have rung.
  h().runFor(30);
  EXPECT_FLOAT_EQ(ms().popupTimer, before);
  EXPECT_FALSE(ms().MissionPopup);
  GetParam().hold(*this, false);
  // 4 + 2 = 6 stays below the interval of 10, so no ring resets the timer before it is read.
  runGame(2);
  EXPECT_NEAR(ms().popupTimer, before + 2, 0.05);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Holds, CallHold,
    ::testing::Values(HoldCase{"PopupOpen", [](Missions& t, bool on) { t.lm().PopupOn = on; }},
                      HoldCase{
                          "RemoteSwitch",
                          [](Missions& t, bool on) { t.remote().HideMissionPopupSwitch = on; }},
                      HoldCase{"OnFoot",
                               [](Missions& t, bool on) {
                                 if (on) {
                                   t.getOut();
                                 } else {
                                   t.getBackIn();
                                 }
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Missions, NoSecondCallRingsBehindTheBlackScreen) {
  open();
  drive();
  ring();
  // Replaces the drawn mission with a known kind, after the ring and before the answer.
  offer(Kind::SpeedCheck);
  auto accepted = ms().currentMission;
  ASSERT_TRUE(tap("acceptButton"));
  // The mission becomes active about 1 after accepting, so 0.9 is still behind the black screen
  // and 0.9 + 0.2 = 1.1 is past it. In that gap the popup is closed and no mission is active, yet
  // the call must stay silent.
  runGame(0.9);
  EXPECT_FALSE(ms().MissionPopup);
  EXPECT_FALSE(ms().isMissionActive);
  runGame(0.2);
  EXPECT_TRUE(ms().isMissionActive);
  EXPECT_EQ(ms().currentMission, accepted);
  EXPECT_EQ(events("Kelvor_Mission_popup_On"), 1);
}

// The draw -----------------------------------------------------------------------

TEST_F(Missions, ACallNeverOffersTheKindLastAcceptedAndADeclineDoesNotCount) {
  open();
  drive();
  ms().popupShowTimer = 0;
  std::set<Kind> seen;
  for (int call = 0; call < 40; ++call) {
    ring();
    const Kind drawn = ms().currentMission->type;
    // Call 0 is accepted, so from call 1 on there is a last kind to compare with.
    ASSERT_TRUE(ms().lastMissionType.has_value() || call == 0);
    if (ms().lastMissionType) {
      EXPECT_NE(drawn, *ms().lastMissionType) << "call " << call;
    }
    seen.insert(drawn);
    // Calls 2, 5, 8 and so on are declined. They must leave the last accepted kind alone, and they
    // skip failAndClose() because no mission was started.
    if (call % 3 == 2) {
      const auto last = ms().lastMissionType;
      ASSERT_TRUE(tap("rejectButton"));
      EXPECT_EQ(ms().lastMissionType, last);
      h().runFrames(1);
      continue;
    }
    ASSERT_TRUE(tap("acceptButton"));
    EXPECT_EQ(ms().lastMissionType, drawn);
    ASSERT_TRUE(h().runUntil([this] { return ms().isMissionActive; }, 3));
    failAndClose();
  }
  // Excluding the last kind must not starve any other: all five turn up within the 40 calls.
  EXPECT_EQ(seen.size(), 5u);
}

// Decline -------------------------------------------------------------------------

TEST_F(Missions, WithNoMissionToDrawNoCallRingsAndNothingChanges) {
  open();
  drive();
  ms().availableMissions.clear();
  // Held down so the test can see that it is not released. The draw has to succeed before the call
  // touches buttons, time, sound or the popup flag.
  ASSERT_TRUE(platform::headless::pointerDown(named("Throttle")));
  ms().popupShowTimer = 0;
  h().runFor(1);
  EXPECT_FALSE(ms().MissionPopup);
  EXPECT_FALSE(shown(ms().missionPopupPanel));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(sound().MobileRing->isPlaying());
  EXPECT_TRUE(named("Throttle").getComponent<TouchInputButton>()->isPressing);
  EXPECT_EQ(events("Kelvor_Mission_popup_On"), 0);
}

TEST_F(Missions, TheTimedInterstitialHoldsFromAcceptToTheResultsClose) {
  open();
  drive();
  GameManager& gm = *GameManager::Instance;
  gm.CanShowTimerAd = true;
  // Lets the ad countdown run for a while before the value to hold is read.
  h().runFor(1);
  ring();
  offer(Kind::CarsBlast);
  const float held = gm.RemainingTime;
  const int interstitials = adCount("interstitial");
  ASSERT_TRUE(tap("acceptButton"));
  // Keeps another call from ringing during the long stretches that follow.
  ms().popupShowTimer = kNoCall;
  h().runFor(0.5);  // behind the black screen
  EXPECT_EQ(gm.RemainingTime, held);
  ASSERT_TRUE(h().runUntil([this] { return ms().isMissionActive; }, 3));
  h().runFor(60);
  EXPECT_EQ(gm.RemainingTime, held);
  EXPECT_EQ(adCount("interstitial"), interstitials);
  failAndClose();
  h().runFor(1);
  // Once the results are closed the countdown moves on from the held value.
  EXPECT_LT(gm.RemainingTime, held);
}

// With no accept interstitial to push it back, the offer's countdown is
// what must hold behind the black screen.
TEST_F(Missions, TheTimedCarOfferHoldsFromAcceptToTheResultsClose) {
  open({.ads = false});
  drive();
  IngameInapps& offers = *IngameInapps::Instance;
  ring();
  offer(Kind::CarsBlast);
  // Less than the 0.9 run behind the black screen, so a countdown that was not held would run out
  // before the mission is active.
  offers.inappTimer = 0.5f;
  ASSERT_TRUE(tap("acceptButton"));
  ms().popupShowTimer = kNoCall;
  runGame(0.9);  // behind the black screen, before the mission is active
  ASSERT_FALSE(ms().isMissionActive);
  EXPECT_EQ(offers.inappTimer, 0.5f);
  ASSERT_TRUE(h().runUntil([this] { return ms().isMissionActive; }, 3));
  h().runFor(5);
  EXPECT_EQ(offers.inappTimer, 0.5f);
  EXPECT_FALSE(offers.ShowRandomInapp);
  EXPECT_FALSE(shown(offers.inappsPanel));
  failAndClose();
  // The half unit left over now elapses, which shows that the offer was only held and not
  // cancelled.
  ASSERT_TRUE(h().runUntil([&] { return offers.ShowRandomInapp; }, 2)) << "the offer never came";
}

TEST_F(Missions, AWaterDeathDuringTheCallLeavesNoRingInTheNextScene) {
  open();
  drive();
  ring();
  ASSERT_TRUE(sound().MobileRing->isPlaying());
  teleport(named("Water").transform().position());
  ASSERT_TRUE(h().runUntil([] { return SceneManager::activeSceneName() == "Loading"; }, 10));
  // The listener pause is global state rather than part of the scene, so leaving without lifting
  // it would silence the next scene too.
  EXPECT_FALSE(sound().MobileRing->isPlaying());
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(Missions, DecliningRestoresTheGameAndCountsAgainFromZero) {
  Boot boot;
  boot.remote = true;
  open(boot);
  // Turns on the interstitial for a decline, which the count below expects exactly once.
  remote().MissionDeclineAdSwitch = true;
  drive();
  ring();
  const int interstitials = adCount("interstitial");
  ASSERT_TRUE(tap("rejectButton"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown(ms().missionPopupPanel));
  EXPECT_FALSE(ms().MissionPopup);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(sound().MobileRing->isPlaying());
  // The volume returns to the player's saved setting, not to a fixed number.
  EXPECT_FLOAT_EQ(sound().backgroundMusic->volume, Prefs::getFloat("Sound"));
  EXPECT_EQ(events("Kelvor_Mission_Deny"), 1);
  EXPECT_EQ(adCount("interstitial"), interstitials + 1);
  EXPECT_FALSE(ms().isMissionActive);
  // After 1.5 of the new interval of 2 the phone is silent, and at 1.5 + 0.6 = 2.1 it has rung.
  // Time left over from before the decline would have made it ring early.
  ms().popupShowTimer = 2;
  runGame(1.5);
  EXPECT_FALSE(ms().MissionPopup);
  runGame(0.6);
  EXPECT_TRUE(ms().MissionPopup);
}

// Accept and the start sequence ---------------------------------------------------------

struct StartCase {
  Kind kind;
  const char* event;
  const char* objective;
  const char* progress;  // null: the progress line is hidden
  const char* movedTo;   // null: the car stays where it was
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.event;
}

class StartSequence : public Missions, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSequence, HoldsTheCarTwoSecondsAndMovesItAfterOne) {
  const StartCase& c = GetParam();
  Boot boot;
  boot.remote = true;
  open(boot);
  // Turns on the interstitial shown on accepting; the count is read just before the tap so that
  // only this one is added.
  remote().MissionPassAdSwitch = true;
  drive();
  ring();
  offer(c.kind);
  const Vec3 before = car().transform().position();
  const int interstitials = adCount("interstitial");
  ASSERT_TRUE(tap("acceptButton"));

  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(lm().PopupOn);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(sound().MobileRing->isPlaying());
  EXPECT_FLOAT_EQ(sound().backgroundMusic->volume, Prefs::getFloat("Sound"));
  EXPECT_TRUE(shown(ms().missionActivePanel));
  EXPECT_FALSE(shown(ms().missionPopupPanel));
  EXPECT_FALSE(shown(lm().GetOutBtn));
  EXPECT_FALSE(shown(lm().RampButton));
  EXPECT_EQ(text(ms().objectiveText), c.objective);
  if (c.progress) {
    EXPECT_TRUE(shown("ProgressBar"));
    EXPECT_EQ(text(ms().ProgressText), c.progress);
  } else {
    EXPECT_FALSE(shown("ProgressBar"));
  }
  EXPECT_EQ(events("Kelvor_MissionAccept"), 1);
  EXPECT_EQ(events(c.event), 1);
  EXPECT_EQ(adCount("interstitial"), interstitials + 1);
  // The car is held by heavy drag and a stopped engine rather than by freezing time, which is
  // already back at 1.
  EXPECT_FLOAT_EQ(body().drag, 200);
  EXPECT_FALSE(lm().CarEngine->engineRunning);
  EXPECT_TRUE(shown(lm().BlackScreen));

  // The checks bracket both deadlines: 0.98 and 1.02 around the move at 1, then 1.96 and 2.02
  // around the release at 2. Each run continues from the one before, so changing one length shifts
  // all the later checks.
  runGame(0.98);
  EXPECT_FALSE(ms().isMissionActive);
  EXPECT_LT(distance(car().transform().position(), before), 0.5f);
  runGame(0.04);
  EXPECT_TRUE(ms().isMissionActive);
  // Kinds without a start place must leave the car where the call found it, so the target is then
  // its old position.
  const Vec3 target = c.movedTo ? named(c.movedTo).transform().position() : before;
  EXPECT_LT(distance(car().transform().position(), target), 0.5f);
  EXPECT_TRUE(shown(lm().BlackScreen));

  runGame(0.94);
  EXPECT_FLOAT_EQ(body().drag, 200);
  runGame(0.06);
  EXPECT_FLOAT_EQ(body().drag, 0.01f);
  EXPECT_TRUE(lm().CarEngine->engineRunning);
  EXPECT_FALSE(shown(lm().BlackScreen));
}

// The tests are named by the number of the kind, so reordering the enum renames them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StartSequence,
    ::testing::Values(StartCase{Kind::SpeedCheck, "Kelvor_SpeedMissionStart",
                                "Reach 200 in 40 Seconds", nullptr, nullptr},
                      StartCase{Kind::StuntJump, "Kelvor_JumpMissionStart",
                                "Clear 3 Stunts in 60 Seconds", "Jump Count: 0", "CarJumpSpawnPos"},
                      StartCase{Kind::CarsCollection, "Kelvor_CarCollectionMissionStart",
                                "Collect Car from Location and Take it back Home", nullptr,
                                nullptr},
                      StartCase{Kind::CarsBlast, "Kelvor_CarDestroyMissionStart",
                                "Destory 3 Cars in Given Time", "Cars Destroyed: 0", nullptr},
                      StartCase{Kind::Checkpoints, "Kelvor_ChcekpointMissionStart",
                                "Pass5 Checkpoints in Given Time", "Checkpoints Passed: 0",
                                "StartLocation0"}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.kind)); });

struct NosCase {
  int before;
  int after;
};

class StartNos : public Missions, public ::testing::WithParamInterface<NosCase> {};

TEST_P(StartNos, AnEmptyCounterGetsOneChargeAndAnyOtherIsKept) {
  open();
  drive();
  // Set before the start sequence, because that is where an empty counter is filled.
  lm().NosCounter = GetParam().before;
  start(Kind::SpeedCheck);
  EXPECT_EQ(lm().NosCounter, GetParam().after);
  // The charge must also reach the screen: the counter replaces the text that offers one for an
  // ad.
  if (GetParam().before == 0) {
    EXPECT_EQ(text(lm().CarNosCounterText), "1");
    EXPECT_TRUE(shown(lm().CarNosCounterText->object()));
    EXPECT_FALSE(shown(lm().CarNosAdText));
  }
}

// The case of 1 tells filling up from adding: a charge added every time would give 2.
INSTANTIATE_TEST_SUITE_P(Counters, StartNos,
                         ::testing::Values(NosCase{0, 1}, NosCase{1, 1}, NosCase{2, 2}));

TEST_F(Missions, TheCallEndsARunningNosBoost) {
  open();
  drive();
  // The boost input is static, so it would stay on through the call unless the ring clears it.
  TouchControls::nosInput = 1;
  ring();
  EXPECT_EQ(TouchControls::nosInput, 0);
}

}  // namespace
}  // namespace mission_tests

namespace mission_tests {
namespace {

// Career mode keeps its own get-in and get-out buttons through a mission; the
// switch-car and ramp buttons go in every scene, and the ramp comes back.
TEST_F(Missions, InCareerModeAMissionLeavesTheGetInAndGetOutButtonsAlone) {
  open();
  reload("CareerMode");
  // The loop has no break, so the last active parked car found is the one used.
  DummyCar* parked = nullptr;
  for (const auto& o : h().app().objects())
    if (auto* car = o->getComponent<DummyCar>(); car && o->activeInHierarchy()) parked = car;
  ASSERT_NE(parked, nullptr);
  // The player is put 2 units beside the car and given two frames, so that the get-in button is
  // there to tap.
  lm().Corvin->transform().setPosition(parked->transform().position() + Vec3{2, 0, 0});
  h().runFrames(2);
  ASSERT_TRUE(tap("GetinBtn"));
  h().runFrames(1);
  ASSERT_TRUE(lm().activeCar);
  // The state before the mission is recorded instead of assumed, since the rule is that the
  // mission changes neither button.
  const bool getIn = shown("GetinBtn");
  const bool getOut = shown("GetOutBtn");

  start(Kind::SpeedCheck);
  EXPECT_EQ(shown("GetinBtn"), getIn);
  EXPECT_EQ(shown("GetOutBtn"), getOut);
  EXPECT_FALSE(shown(lm().SwitchCarBtn));
  EXPECT_FALSE(shown(lm().RampButton));
  failAndClose();
  EXPECT_EQ(shown("GetOutBtn"), getOut);
  // The ramp button, hidden by the start, is back once the failed mission is closed.
  EXPECT_TRUE(shown(lm().RampButton));
}

}  // namespace
}  // namespace mission_tests
