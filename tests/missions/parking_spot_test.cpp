/*
 * Puts the car into parking spots of a running world and follows a stay from the count through the
 * payout popup and its optional doubling to the spot's return. A test brings the world up with
 * drive(), moves the car by position with park() and leave(), and lets time pass through the
 * harness. Results are read from the spot's fields, the popup parts in missions(), the PopupOn
 * flag and the saved Bucks. The spots share one popup, so some tests check that what one stay left
 * behind does not reach the next.
 */
#include "missions/parking_spot.h"

#include <gtest/gtest.h>

#include <string>

#include "missions/count_up_number.h"
#include "platform/analytics.h"
#include "platform/headless/analytics.h"
#include "platform/prefs.h"
#include "tests/gameplay/car_body_fixture.h"

namespace gameplay_tests {
namespace {

class Parking : public CarBody {
 protected:
  // Hides the base drive(), so the tests of this fixture get the short count with the same call.
  // The base call comes first because the line after it needs a live Instance.
  void drive(Boot boot = {}) {
    CarBody::drive(boot);
    // A short count, so that the popup's figure is up in a few frames of slow motion.
    CountUpNumberParking::Instance->countDuration = 0.01f;
  }
  static ParkingSpot& spot(int n) {
    return *named("ParkingSpot" + std::to_string(n)).getComponent<ParkingSpot>();
  }
  // The car enters the spot and stays a step.
  void park(int n) {
    car().transform().setPosition(spot(n).transform().position());
    physicsStep();
    physicsStep();
  }
  void leave() {
    car().transform().setPosition({0, 0, 0});
    physicsStep();
  }
  bool popupUp() { return shown(missions().ParkingMissionResultPopup); }
  // Parks in spot n until its popup offers 2x.
  void parkAndWait(int n) {
    park(n);
    // A failed ASSERT returns from this helper only; the test that called it carries on with its
    // next line.
    ASSERT_TRUE(h().runUntil([&] { return shown(missions().ParkingTwoXButton); }, 10));
  }
  int bucks() { return Prefs::getInt("Bucks"); }
  float fill(int n) { return spot(n).Fill->fillAmount(); }
};

TEST_F(Parking, LeavingWithinThreeSecondsEndsTheStayAndLeavingLaterStillPays) {
  drive();
  park(0);
  EXPECT_LT(fill(0), 0.01f);
  h().runFor(2);
  // A full stay is 5 s, so 2 s fill 2 / 5 = 0.4 of the gauge.
  EXPECT_NEAR(fill(0), 0.4f, 0.02f);
  EXPECT_FALSE(shown(lm().GetOutBtn));
  leave();
  // A stay given up goes back to rest, where the timer is 0 but the gauge reads full.
  EXPECT_EQ(spot(0).Timer, 0);
  EXPECT_EQ(fill(0), 1);
  EXPECT_TRUE(shown(lm().GetOutBtn));
  // With the 2 s from before this makes 5 s, enough for the popup if the old count were still
  // running.
  h().runFor(3);
  EXPECT_FALSE(popupUp());

  park(0);
  EXPECT_LT(fill(0), 0.01f) << "a new stay starts from an empty gauge";
  // 3.2 s is past the 3 s limit, and the 1.9 s after leaving bring the count to 5.1 s, just over a
  // full stay.
  h().runFor(3.2);
  leave();
  EXPECT_TRUE(spot(0).inSpot) << "after 3 s leaving does not stop the count";
  h().runFor(1.9);
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
  EXPECT_FALSE(spot(0).Trigger->enabled());
  EXPECT_FALSE(shown(spot(0).ParkUi));
  h().runFor(0.35);
  EXPECT_TRUE(popupUp());
  // Two stays were begun, but just the completed one is reported.
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_VehicleParked"), 1);
}

TEST_F(Parking, AStayCountsNothingDuringAMissionOrWithAPopupOnShow) {
  for (bool mission : {true, false}) {
    SCOPED_TRACE(mission ? "a mission runs" : "a popup is on show");
    drive();
    if (mission)
      offerMission(MissionSystem::MissionType::SpeedCheck, true);
    else
      lm().PopupOn = true;
    park(0);
    // Longer than the 5 s of a full stay, so a count that had been let in would have reached its
    // payout by now.
    h().runFor(6);
    EXPECT_FALSE(spot(0).inSpot);
    EXPECT_EQ(spot(0).Timer, 0);
    EXPECT_FALSE(spot(0).Parked);
    EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_VehicleParked"), 0);
  }
}

TEST_F(Parking, OnlyTheCarsFirstLayerParks) {
  drive();
  car().object().setLayer(world::kPlayerCarLayerAlt);
  park(0);
  h().runFor(6);
  EXPECT_FALSE(spot(0).inSpot);
  EXPECT_FALSE(popupUp());

  Object& other = box("Crate", world::kPlayerCarLayer, spot(1).transform().position());
  // Kinematic, so that no force moves the crate out of the spot.
  other.addComponent<Rigidbody>().isKinematic = true;
  h().runFor(0.1);
  EXPECT_TRUE(spot(1).inSpot) << "anything on layer 13 does";
}

TEST_F(Parking, ThePopupPaysTheDrawnOrDoubledAmountOnlyAtItsClose) {
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "doubled" : "drawn");
    drive();
    parkAndWait(0);
    const int drawn = missions().ParkingRewardAmount;
    EXPECT_GE(drawn, 700);
    EXPECT_LE(drawn, 1000);
    EXPECT_TRUE(shown(missions().ParkingNothanksButton));
    // Read with the popup already up. If 800 was drawn, the balance has to keep this value until
    // the close and then rise by 800, or by 1600 when doubled.
    const int before = bucks();
    if (doubled) {
      ASSERT_TRUE(tap("ParkingTwoXButton"));
      EXPECT_EQ(missions().ParkingRewardAmount, drawn) << "nothing before the reward";
      // The test hands out the reward itself by calling the callback that the tap left behind. A
      // draw of 800 becomes 1600 at the first call and must not become 3200 at the second.
      ads()->rewards.back()();
      ads()->rewards.back()();  // a second reward for the same popup
      EXPECT_EQ(missions().ParkingRewardAmount, 2 * drawn);
      ASSERT_TRUE(h().runUntil([&] { return shown(missions().ParkingContinueButton); }, 10));
      EXPECT_TRUE(shown(missions().ParkingRewardTakenText));
    } else {
      ASSERT_TRUE(tap("ParkingNothanksButton"));
      EXPECT_TRUE(shown(missions().ParkingContinueButton));
    }
    h().runFrames(30);
    EXPECT_EQ(bucks(), before) << "paid only at the close";
    ASSERT_TRUE(tap("ParkingContinueButton"));
    EXPECT_EQ(bucks(), before + (doubled ? 2 : 1) * drawn);
    EXPECT_FALSE(popupUp());
    EXPECT_FALSE(lm().PopupOn);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(spot(0).StartReseting);
  }
}

TEST_F(Parking, ALateRewardDoublesNeitherThePaidPopupNorTheNextOne) {
  drive();
  parkAndWait(0);
  ASSERT_TRUE(tap("ParkingTwoXButton"));
  ASSERT_TRUE(tap("ParkingNothanksButton"));
  ASSERT_TRUE(tap("ParkingContinueButton"));
  // A copy, so it stays the first popup's callback whatever is added to the list later.
  auto late = ads()->rewards.back();
  late();
  leave();
  parkAndWait(1);
  const int next = missions().ParkingRewardAmount;
  // A popup is open again and still offers 2x, so here the old callback would have an amount to
  // double.
  late();
  EXPECT_EQ(missions().ParkingRewardAmount, next);
  EXPECT_TRUE(shown(missions().ParkingTwoXButton));
  EXPECT_FALSE(CountUpNumberParking::Instance->TwoXPressed);
}

TEST_F(Parking, TheSpotComesBackSixtySecondsAfterTheCloseAndACarStillInsideStaysAgain) {
  drive();
  parkAndWait(0);
  ASSERT_TRUE(tap("ParkingNothanksButton"));
  ASSERT_TRUE(tap("ParkingContinueButton"));
  // 59.8 s is just short of the 60 s and the next 0.3 s lead to 60.1 s, which holds the return to
  // a narrow window.
  h().runFor(59.8);
  EXPECT_FALSE(spot(0).Trigger->enabled());
  EXPECT_FALSE(spot(0).inSpot);
  h().runFor(0.3);
  EXPECT_TRUE(spot(0).Trigger->enabled());
  EXPECT_TRUE(shown(spot(0).ParkUi));
  h().runFor(0.1);
  EXPECT_TRUE(spot(0).inSpot) << "the car never left";
  EXPECT_EQ(fill(0), spot(0).Timer / 5);
}

TEST_F(Parking, WithTwoSpotsThePopupAnswersTheOneThatPaidLast) {
  drive({.ads = false});
  Object& crate = box("Crate", world::kPlayerCarLayer, spot(1).transform().position());
  crate.addComponent<Rigidbody>().isKinematic = true;
  h().runFor(1);  // spot 1 counts first
  park(0);
  // The first payout slows the game while the other spot still has about a second to count. At a
  // time scale of 0.05 one game second takes 20 real ones, hence the long limit.
  ASSERT_TRUE(h().runUntil([&] { return spot(1).Parked && spot(0).Parked; }, 40));
  h().runFor(0.35);  // spot 0's popup rewires it
  ASSERT_TRUE(h().runUntil([&] { return shown(missions().ParkingTwoXButton); }, 10));
  ASSERT_TRUE(tap("ParkingTwoXButton"));  // doubles at once without an ad manager
  ASSERT_TRUE(h().runUntil([&] { return shown(missions().ParkingContinueButton); }, 10));
  ASSERT_TRUE(tap("ParkingContinueButton"));
  EXPECT_TRUE(spot(0).StartReseting) << "spot 0 paid last";
  EXPECT_FALSE(spot(1).StartReseting);
}

}  // namespace
}  // namespace gameplay_tests
