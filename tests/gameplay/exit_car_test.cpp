/*
 * Gets the player out of a driven car in the headless open world and checks what the exit leaves
 * behind: where the character lands, what the parked car keeps, which HUD parts, cameras and flags
 * return, and whether an ad or an analytics event follows. The usual path is to open a scene,
 * enter a parked car, arrange flags or positions by hand and tap GetOutBtn. Entering swaps the
 * parked car for a driven one and leaving swaps it back, so anything needed from the driven car
 * has to be read before the tap. Some results are checked at once, others a frame or more later.
 */
#include <gtest/gtest.h>

#include <string>

#include "gameplay/dog_controller.h"
#include "missions/path_drawer.h"
#include "platform/analytics.h"
#include "platform/headless/analytics.h"
#include "tests/gameplay/open_world_fixture.h"

namespace gameplay_tests {
namespace {

class GettingOut : public OpenWorld {
 protected:
  // Drives off from the garage car and stops somewhere else, turned.
  void driveSomewhere() {
    open();
    getInto(garageCar());
    // Held kinematic so that gravity and contacts cannot shift the car between this placement and
    // the exit; the parked car's place is later compared with it directly.
    body().isKinematic = true;
    // A turn of 37 lines up with no world axis, so an exit point worked out without the car's
    // rotation would miss the expected spot.
    car().transform().setPositionAndRotation({30, 0, -10}, Quat::euler(0, 37, 0));
    h().runFrames(1);
  }
  // World position of a named child of the driven car. It needs an active car and an existing
  // child, as neither pointer is checked.
  Vec3 exitPoint(const char* name) {
    return car().object().findDescendant(name)->transform().position();
  }
};

struct SideCase {
  const char* name;
  bool leftBlocked, rightBlocked;
  // Name of the car's child where the character is expected to land.
  const char* exit;
};

class ExitSide : public GettingOut, public ::testing::WithParamInterface<SideCase> {};

// The door-side flags as the car's checkers leave them.
TEST_P(ExitSide, TheCharacterStepsOutOnTheFirstFreeSide) {
  const SideCase& c = GetParam();
  driveSomewhere();
  // Set after the last frame of driveSomewhere and with no frame run before the tap, so a
  // per-frame check cannot overwrite the flags first.
  playerCar().leftRaycastchecker = c.leftBlocked;
  playerCar().rightRaycastchecker = c.rightBlocked;
  // Taken before the tap, because car() goes through activeCar, which is empty once the player is
  // out.
  const Vec3 expected = exitPoint(c.exit);
  ASSERT_TRUE(tap("GetOutBtn"));
  EXPECT_LT(distance(corvin().transform().position(), expected), 0.001f);
  EXPECT_TRUE(shown(lm().Corvin));
  EXPECT_FALSE(mode().UserInCar);
}

// Left is tried first, then right, then the point behind the car. A blocked right side therefore
// changes nothing while the left is free.
INSTANTIATE_TEST_SUITE_P(Sides, ExitSide,
                         ::testing::Values(SideCase{"BothFree", false, false, "ExitLeft"},
                                           SideCase{"RightBlocked", false, true, "ExitLeft"},
                                           SideCase{"LeftBlocked", true, false, "ExitRight"},
                                           SideCase{"BothBlocked", true, true, "ExitBehind"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GettingOut, BothSidesBlockedAndNoFallBackPointKeepsThePlayerInTheCar) {
  driveSomewhere();
  playerCar().leftRaycastchecker = playerCar().rightRaycastchecker = true;
  // This is the last resort used when both sides are blocked; without it there is nowhere to put
  // the character.
  playerCar().corvinPos.reset();
  tap("GetOutBtn");
  h().runFrames(1);
  EXPECT_TRUE(lm().activeCar);
  EXPECT_TRUE(mode().UserInCar);
  EXPECT_FALSE(shown(lm().Corvin));
  EXPECT_TRUE(shown(lm().VehicleUIComponents));
  // A refused exit must not be reported as one.
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GetOutOfCar"), 0);
}

TEST_F(GettingOut, TheParkedCarStandsExactlyWhereTheDriveEnded) {
  driveSomewhere();
  // The reference stays valid through the drive: the parked car is switched off while driven, not
  // destroyed.
  DummyCar& parked = *lm().drivenDummyCar;
  const Vec3 at = car().transform().position();
  const Quat facing = car().transform().rotation();
  // A Ref turns false once its object is destroyed, which is how the test sees the driven car go.
  Ref<Object> driven = &car().object();
  tap("GetOutBtn");
  h().runFrames(1);
  EXPECT_FALSE(driven);
  EXPECT_FALSE(lm().activeCar);
  EXPECT_TRUE(parked.object().activeSelf());
  EXPECT_EQ(parked.transform().position(), at);
  EXPECT_LT(angle(parked.transform().rotation(), facing), 0.001f);
  EXPECT_TRUE(parked.Arrow->activeSelf());
  EXPECT_TRUE(parked.Light->activeSelf());
  EXPECT_EQ(lm().drivenDummyCar.get(), &parked);  // still the car last driven
}

TEST_F(GettingOut, TheNextEntryShowsTheFuelAndDamageOfTheLastDrive) {
  open();
  DummyCar& parked = garageCar();
  getInto(parked);
  holdSpeed(10);
  h().runFrames(500);
  lm().DamageBar->setFillAmount(0.4f);
  parked.DamageAmount = 0.4f;  // what a damaging hit writes
  const float left = fuel();
  // 500 frames at 0.0002 each burn 0.1 of a full tank, leaving 0.9.
  EXPECT_NEAR(left, 0.9f, 1e-3f);
  tap("GetOutBtn");
  h().runFrames(2);
  // Both bars are set to full on foot, so the old values can come back only from what the parked
  // car stored.
  lm().FuelBar->setFillAmount(1);
  lm().DamageBar->setFillAmount(1);
  getInto(parked);
  EXPECT_FLOAT_EQ(fuel(), left);
  EXPECT_FLOAT_EQ(lm().DamageBar->fillAmount(), 0.4f);
}

TEST_F(GettingOut, ThePlayerIsBackOnFootWithTheWalkingCameraAndControls) {
  driveSomewhere();
  // Set by hand so that the check below proves the exit clears it.
  lm().drivenDummyCar->Watched = true;
  tap("GetOutBtn");
  EXPECT_FALSE(mode().UserInCar);
  EXPECT_FALSE(mode().carEnter);
  EXPECT_FALSE(lm().CarEnter);
  EXPECT_FALSE(lm().CarEngine);
  EXPECT_FALSE(lm().drivenDummyCar->Watched);
  EXPECT_TRUE(shown(lm().Corvin));
  EXPECT_TRUE(shown(lm().corvinCamera));
  EXPECT_TRUE(lm().corvinUi->getComponent<Canvas>()->enabled());
  EXPECT_TRUE(shown(lm().Dog));
  EXPECT_FALSE(shown(lm().VehicleUIComponents));
  EXPECT_FALSE(shown(lm().carController));
  EXPECT_FALSE(shown("_carCamera"));
  EXPECT_FALSE(shown("GetOutBtn"));
  // The shared panel and camera references must point back to the on-foot versions, not the car's.
  EXPECT_EQ(lm().WastedPanel.get(), lm().WastedPanelPlayer.get());
  EXPECT_EQ(lm().WastedCamera.get(), lm().WastedCameraPlayer.get());
  EXPECT_EQ(lm().Spawner->mainCamera.get(), lm().WalkCamera.get());
  EXPECT_EQ(mode().Path->player.get(), lm().Corvin.get());
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GetOutOfCar"), 1);
  // The main camera is looked up after one more frame, unlike the references above, which the exit
  // has already switched.
  h().runFrames(1);
  EXPECT_EQ(Camera::main(), lm().WalkCamera.get());
}

TEST_F(GettingOut, AnOfferedDriveEndsWithTheLockedCarLockedAgain) {
  open();
  DummyCar& locked = worldCar(8);
  // Watched is what lets the player into a locked car.
  locked.Watched = true;
  getInto(locked);
  locked.Watched = true;  // as if an offer granted the drive again while driving
  tap("GetOutBtn");
  h().runFrames(2);
  EXPECT_FALSE(locked.Watched);
  walkTo(locked);
  tap("GetinBtn");
  h().runFrames(1);
  EXPECT_FALSE(lm().activeCar);  // the offer comes instead
}

// None means no remote config object is made by the test; the other two make one and set its
// switch.
enum class Holder { None, SwitchOn, SwitchOff };

struct ExitAdCase {
  const char* name;
  Holder holder;
  bool ads;
  int interstitials;
};

class ExitAd : public GettingOut, public ::testing::WithParamInterface<ExitAdCase> {};

TEST_P(ExitAd, AnInterstitialOnlyWhenTheRemoteSwitchSaysSo) {
  const ExitAdCase& c = GetParam();
  Boot boot;
  boot.ads = c.ads;
  open("GamePlay", boot);
  // remote() creates the object when there is none, so the None case must not call it at all.
  if (c.holder != Holder::None) remote().CarExitAdSwitch = c.holder == Holder::SwitchOn;
  getInto(garageCar());
  // Compared as a difference, so interstitials from opening the scene or getting in do not count.
  const int before = adCount("interstitial");
  tap("GetOutBtn");
  EXPECT_EQ(adCount("interstitial") - before, c.interstitials);
}

INSTANTIATE_TEST_SUITE_P(Switches, ExitAd,
                         ::testing::Values(ExitAdCase{"SwitchOn", Holder::SwitchOn, true, 1},
                                           ExitAdCase{"SwitchOff", Holder::SwitchOff, true, 0},
                                           ExitAdCase{"NoHolder", Holder::None, true, 0},
                                           ExitAdCase{"NoAdManager", Holder::SwitchOn, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GettingOut, InCareerModeGettingOutChangesNothing) {
  open("CareerMode");
  walkTo(worldCar(4));
  tap("GetinBtn");
  h().runFrames(1);
  ASSERT_TRUE(lm().activeCar);
  // Called directly rather than through the button, so the refusal has to come from SwitchControll
  // itself.
  mode().SwitchControll(false);
  h().runFrames(1);
  EXPECT_TRUE(lm().activeCar);
  EXPECT_TRUE(mode().UserInCar);
  EXPECT_TRUE(lm().CarEngine);
  EXPECT_TRUE(shown(lm().VehicleUIComponents));
  EXPECT_FALSE(worldCar(4).object().activeSelf());
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GetOutOfCar"), 0);
}

TEST_F(GettingOut, BesideAParkedCarNoSwitchButtonIsLeftOnFoot) {
  open();
  getInto(garageCar());
  body().isKinematic = true;
  // Four units from the parked car is near enough to bring up the switch button, which the
  // assertion below confirms.
  car().transform().setPosition(worldCar(4).transform().position() + Vec3{0, 0, 4});
  settle();
  ASSERT_TRUE(shown("SwitchCarBtn"));
  // The driven car goes without a trigger exit.
  ASSERT_TRUE(tap("GetOutBtn"));
  // Half a second gives a leftover contact time to bring the button back.
  h().runFor(0.5);
  EXPECT_FALSE(shown("SwitchCarBtn"));
  EXPECT_FALSE(tryTap("SwitchCarBtn"));
  h().runFrames(1);
  EXPECT_FALSE(mode().UserInCar);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GetInCar0"),
            1);  // the first entry only
}

TEST_F(GettingOut, OnFootTheGetOutCallOnlyHidesTheGetInButton) {
  open();
  walkTo(garageCar());
  ASSERT_TRUE(shown("GetinBtn"));
  // With no active car there is nothing to leave, so no exit event may be counted.
  mode().SwitchControll(false);
  EXPECT_FALSE(shown("GetinBtn"));
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GetOutOfCar"), 0);
}

}  // namespace
}  // namespace gameplay_tests
