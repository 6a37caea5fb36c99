/*
 * Checks missions against the objects of the gameplay scene: checkpoint gates, home slots with
 * their stored cars, and stunt jumps. Cars and the walking character are placed by hand, and a few
 * frames are then run so that triggers and missions can react. Home slots live in the preference
 * store, so those tests create the store and fill it before the scene opens, much as an earlier
 * run would have left it. Collected cars are followed from the mission's destination to a slot and
 * through a reload.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/advanced_curved_path_arrow_spawner.h"
#include "missions/car_slot.h"
#include "missions/jump_missions.h"
#include "missions/path_drawer.h"
#include "platform/headless/log.h"
#include "platform/log.h"
#include "tests/missions/mission_fixture.h"

namespace mission_tests {
namespace {

int collectionMissions(MissionSystem& ms) {
  int n = 0;
  for (const auto& m : ms.availableMissions) n += m->type == Kind::CarsCollection;
  return n;
}

// A filled slot takes two keys: a marker that it is taken and the id of the car that stands there.
// The store has to be the one passed to open(), or the scene will not see them.
void fillSlot(PrefsStore& store, int id, int car) {
  store.setInt("Slot" + std::to_string(id), 1);
  store.setInt("CarForSlot" + std::to_string(id), car);
}

// The parked car (not the driven one) standing at a place, or null.
DummyCar* parkedNear(testing_support::Harness& h, Vec3 at, float within = 0.01f) {
  // Cars that are being destroyed or are inactive are passed over, so a null result means that no
  // usable car stands there, even if an old object is still listed.
  for (const auto& o : h.app().objects())
    if (auto* car = o->getComponent<DummyCar>())
      if (!o->destroying() && o->activeInHierarchy() &&
          distance(o->transform().position(), at) < within)
        return car;
  return nullptr;
}

// Checkpoints -----------------------------------------------------------------------------

class Checkpoints : public Missions {
 protected:
  void SetUp() override {
    Missions::SetUp();
    open();
    drive();
    start(Kind::Checkpoints);  // set 0: five checkpoints
  }
  Object& checkpoint(int i) { return named("Checkpoint0_" + std::to_string(i)); }
  void passThrough(int i) {
    // The car is placed in the gate instead of driven there. Two frames leave time for the trigger
    // to fire and for the mission to count it.
    teleport(checkpoint(i).transform().position());
    h().runFrames(2);
  }
};

// A trail switched on while the player drives fades by the car camera; one
// switched on on foot keeps the camera the scene gave it.
TEST_F(Missions, GuideArrowsSwitchedOnWhileDrivingTakeTheCarCamera) {
  open();
  auto* onFoot = named("ArrowTrailStart").getComponent<AdvancedCurvedPathArrowSpawner>();
  // Switching the trail off and on while the player is on foot makes it choose its camera again.
  named("ArrowTrailStart").setActive(false);
  named("ArrowTrailStart").setActive(true);
  EXPECT_EQ(onFoot->cameraPos.get(), lm().corvinCamera.get());
  drive();
  start(Kind::Checkpoints);
  auto* set = named("ArrowTrail0").getComponent<AdvancedCurvedPathArrowSpawner>();
  ASSERT_TRUE(set->object().activeInHierarchy());
  EXPECT_EQ(set->cameraPos.get(), lm()._carCamera.get());
  // Rules out that the comparison above held only because both cameras were null.
  ASSERT_NE(lm()._carCamera.get(), nullptr);
}

// CurrentCheckpoints lists the gates still ahead. Each pass removes one and raises the count, so
// after the first pass there are four left and one counted.
TEST_F(Checkpoints, OnlyTheFirstIsLitAndEachPassLightsTheNext) {
  ASSERT_EQ(ms().CurrentCheckpoints.size(), 5u);
  EXPECT_TRUE(shown(ms().currentMission->CheckpointMission));
  EXPECT_TRUE(checkpoint(0).activeInHierarchy());
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(checkpoint(i).activeInHierarchy()) << i;

  passThrough(0);
  EXPECT_FALSE(checkpoint(0).activeInHierarchy());
  EXPECT_TRUE(checkpoint(1).activeInHierarchy());
  EXPECT_EQ(ms().CurrentCheckpoints.size(), 4u);
  EXPECT_EQ(ms().currentObjectiveCount, 1);
  EXPECT_EQ(text(ms().ProgressText), "Checkpoints Passed: 1");
  EXPECT_TRUE(sound().CheckpointPass->started());

  passThrough(0);  // a passed checkpoint is gone
  EXPECT_EQ(ms().currentObjectiveCount, 1);
}

TEST_F(Checkpoints, TheLastPassWinsAndHidesTheSetsMissionObject) {
  for (int i = 0; i < 5; ++i) passThrough(i);
  EXPECT_EQ(ms().currentObjectiveCount, 5);
  EXPECT_TRUE(lm().PopupOn);
  EXPECT_EQ(events("Kelvor_CheckpointMissionSuccess"), 1);
  EXPECT_FALSE(shown(ms().currentMission->CheckpointMission));
  EXPECT_TRUE(ms().CurrentCheckpoints.empty());
}

TEST_F(Checkpoints, TheWalkingCharacterPassesWithoutCounting) {
  // Only the character is moved; the car stays where it was, so any count would have to come from
  // the character.
  lm().Corvin->transform().setPosition(checkpoint(0).transform().position());
  h().runFrames(2);
  EXPECT_FALSE(ms().CheckpointPassed);
  EXPECT_EQ(ms().currentObjectiveCount, 0);
  EXPECT_TRUE(checkpoint(0).activeInHierarchy());
}

TEST_F(Checkpoints, AFailureHidesTheSetAndASecondRunFindsItsTriggersLive) {
  passThrough(0);
  runOut();
  EXPECT_FALSE(shown(ms().currentMission->CheckpointParent));
  EXPECT_TRUE(ms().CurrentCheckpoints.empty());
  ASSERT_TRUE(tap("okButton"));

  // The same set again, once another kind has run between.
  start(Kind::SpeedCheck);
  failAndClose();
  // The car still stands in gate 0 from the pass above. Moving it out first lets passThrough(0)
  // enter the gate afresh once the set is lit again.
  teleport({0, 0, 0});  // away from the first gate
  h().runFrames(2);
  start(Kind::Checkpoints);
  ASSERT_EQ(ms().CurrentCheckpoints.size(), 5u);
  h().runFor(1.2);  // released
  for (int i = 0; i < 5; ++i) passThrough(i);
  // A single event for two runs shows that the failed one logged no success.
  EXPECT_EQ(events("Kelvor_CheckpointMissionSuccess"), 1);
}

// Home slots --------------------------------------------------------------------------------

struct CatalogueCase {
  std::vector<int> filled;
  // Collection missions expected: five slots less the filled ones. With 0, 1, 3 and 4 filled, only
  // slot 2 is left, which gives one.
  int collection;
};

class Catalogue : public Missions, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(Catalogue, OffersOneCollectionMissionPerEmptySlot) {
  store_ = PrefsStore::memory();
  for (int id : GetParam().filled) fillSlot(*store_, id, 4);
  open();
  EXPECT_EQ(collectionMissions(ms()), GetParam().collection);
  // The other twelve missions do not depend on the slots, so one empty slot makes a catalogue of
  // 13.
  EXPECT_EQ(ms().availableMissions.size(), 12u + GetParam().collection);
  // Each collection mission fetches from its own slot's destination.
  int i = 0;
  for (const auto& m : ms().availableMissions)
    if (m->type == Kind::CarsCollection) {
      // Moves on to the next empty slot. With slot 2 filled the missions are matched with
      // destinations 0, 1, 3 and 4, so they have to be listed in slot order.
      while (std::find(GetParam().filled.begin(), GetParam().filled.end(), i) !=
             GetParam().filled.end())
        ++i;
      EXPECT_EQ(m->Destination, ms().CarDestinations[i]);
      ++i;
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, Catalogue,
                         ::testing::Values(CatalogueCase{{}, 5}, CatalogueCase{{0, 1, 2, 3, 4}, 0},
                                           CatalogueCase{{0, 1, 3, 4}, 1}, CatalogueCase{{2}, 4}));

TEST_F(Missions, CollectedCarsStandAtTheirSlotsFacingTheSameWayAtEveryStart) {
  store_ = PrefsStore::memory();
  fillSlot(*store_, 1, 6);
  // Car id 0 is a valid car, so a slot holding 0 must not be taken for an empty one.
  fillSlot(*store_, 3, 0);
  open();
  for (int id : {1, 3}) {
    const Vec3 at = ms().CarSlots[id]->transform().position();
    DummyCar* car = parkedNear(h(), at);
    ASSERT_NE(car, nullptr) << id;
    EXPECT_EQ(car->id, id == 1 ? 6 : 0);
    EXPECT_EQ(ms().CarSlots[id]->CarID, car->id);
    EXPECT_LT(angle(car->transform().rotation(), Quat::euler(0, 157, 0)), 0.1f);
  }
  // Loads the scene again on the same store, so the car has to be put back from the stored keys.
  reload();
  EXPECT_NE(parkedNear(h(), ms().CarSlots[1]->transform().position()), nullptr);
}

TEST_F(Missions, AStoredCarIdWithNoParkedCarIsLoggedAndSkipped) {
  store_ = PrefsStore::memory();
  // Neither 99 nor -1 belongs to a parked car. Slot 2 comes after them with a usable id, to show
  // that the bad entries do not stop the rest from being restored.
  fillSlot(*store_, 0, 99);
  fillSlot(*store_, 1, -1);
  fillSlot(*store_, 2, 3);
  open();
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "CarForSlot0"));
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "CarForSlot1"));
  EXPECT_EQ(parkedNear(h(), ms().CarSlots[0]->transform().position()), nullptr);
  EXPECT_NE(parkedNear(h(), ms().CarSlots[2]->transform().position()), nullptr);
  EXPECT_EQ(collectionMissions(ms()), 2);  // the slots still count as filled
}

class Collection : public Missions {
 protected:
  void SetUp() override { Missions::SetUp(); }
  // Accepts the collection mission of slot `slot`'s destination.
  void accept(int slot) {
    // Unlike start(), which takes the first mission of a kind, this picks the one for a given
    // slot. That slot must be empty in the store, or nothing matches and the mission drawn for the
    // call is accepted instead.
    drive();
    ring();
    for (const auto& m : ms().availableMissions)
      if (m->type == Kind::CarsCollection && m->Destination == ms().CarDestinations[slot])
        ms().currentMission = m;
    ASSERT_TRUE(tap("acceptButton"));
    ASSERT_TRUE(h().runUntil([this] { return ms().isMissionActive; }, 3));
    h().runFor(1.1);
  }
  Vec3 destination() { return ms().currentMission->Destination->transform().position(); }
  // Drives up to the car put out for the mission and switches to it.
  void takeTheCar() {
    ASSERT_TRUE(ms().SpawnedDummy);
    // Stops three units to the side, close enough to be offered the switch without standing on the
    // same spot.
    teleport(destination() + Vec3{3, 0, 0});
    h().runFrames(5);  // a parked car offers the switch from the second step in its reach
    ASSERT_TRUE(tap("SwitchCarBtn"));
    h().runFrames(2);
  }
};

TEST_F(Collection, DeliveringTheCarFillsAnEmptySlotForGood) {
  store_ = PrefsStore::memory();
  fillSlot(*store_, 0, 5);
  fillSlot(*store_, 4, 5);
  open();
  accept(2);
  EXPECT_TRUE(shown(ms().currentMission->Destination));
  EXPECT_EQ(ms().path->destination, ms().currentMission->Destination);
  EXPECT_TRUE(shown(ms().path->object()));
  DummyCar* placed = ms().SpawnedDummy->getComponent<DummyCar>();
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(placed->collectionCar);
  const int carId = placed->id;

  takeTheCar();
  ASSERT_TRUE(ms().PlayerPickedCar);
  ASSERT_TRUE(ms().CurrentSlot);
  EXPECT_TRUE(shown(ms().CurrentSlot));
  CarSlot* slot = ms().CurrentSlot->getComponent<CarSlot>();
  ASSERT_NE(slot, nullptr);
  // The home slot is chosen when the car is picked up and need not be the one whose destination
  // was visited; any of the three empty slots will do.
  EXPECT_TRUE(slot->id == 1 || slot->id == 2 || slot->id == 3);
  EXPECT_EQ(ms().path->destination, ms().CurrentSlot);

  // The slot and its car are written together: a kill never keeps one alone.
  const std::string slotKey = "Slot" + std::to_string(slot->id);
  const std::string carKey = "CarForSlot" + std::to_string(slot->id);
  int heard = 0;
  bool together = true;
  // Each time either key is announced, both must already hold their final values. Storing one and
  // announcing it before the other is written would clear `together`.
  const platform::Connection heardSlot = store_->onChange.connect([&](const std::string& key) {
    if (key != slotKey && key != carKey) return;
    ++heard;
    together = together && store_->getInt(slotKey) == 1 && store_->getInt(carKey, -1) == carId;
  });
  teleport(slot->transform().position());
  h().runFrames(2);
  // The listener refers to local variables, so it is removed before they go out of scope.
  store_->onChange.disconnect(heardSlot);
  // Without this count, `together` would also stay true if no change had been announced at all.
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(together);
  EXPECT_EQ(store_->getInt("Slot" + std::to_string(slot->id)), 1);
  EXPECT_EQ(store_->getInt("CarForSlot" + std::to_string(slot->id)), carId);
  EXPECT_EQ(events("Kelvor_CarCollectionMissionSuccess"), 1);
  EXPECT_FALSE(ms().PlayerPickedCar);
  EXPECT_FALSE(shown(slot->object()));
  EXPECT_FALSE(placed->collectionCar);
  EXPECT_EQ(collectionMissions(ms()), 2);  // this one is not offered again

  // Copied before the reload, because the slot object goes away with its scene.
  const int filled = slot->id;
  reload();
  EXPECT_EQ(collectionMissions(ms()), 2);
  DummyCar* kept = parkedNear(h(), ms().CarSlots[filled]->transform().position());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->id, carId);
}

TEST_F(Collection, TheWalkingCharacterCannotDeliver) {
  open();
  accept(0);
  takeTheCar();
  CarSlot* slot = ms().CurrentSlot->getComponent<CarSlot>();
  lm().Corvin->transform().setPosition(slot->transform().position());
  h().runFrames(2);
  EXPECT_FALSE(store_ && store_->hasKey("Slot" + std::to_string(slot->id)));
  EXPECT_FALSE(ms().CarCollected);
}

TEST_F(Collection, AFailedCollectionTakesAwayTheCarItPutOut) {
  open();
  accept(1);
  const Vec3 at = destination();
  // Shows that the car was there to begin with, so the null result after the failure means that it
  // was removed.
  ASSERT_NE(parkedNear(h(), at), nullptr);
  runOut();
  h().runFrames(1);
  EXPECT_EQ(parkedNear(h(), at), nullptr);
  EXPECT_FALSE(shown(ms().path->object()));
  ASSERT_TRUE(tap("okButton"));
}

// A car still waiting at the destination goes with the failed mission, but one the player is
// driving stays. It only loses its collection mark, and the home slots are hidden.
TEST_F(Collection, AFailureWhileDrivingTheFetchedCarLeavesItToThePlayer) {
  open();
  accept(1);
  takeTheCar();
  DummyCar* fetched = lm().drivenDummyCar.get();
  ASSERT_NE(fetched, nullptr);
  runOut();
  h().runFrames(1);
  ASSERT_TRUE(lm().drivenDummyCar);
  EXPECT_FALSE(lm().drivenDummyCar->collectionCar);
  for (const Ref<CarSlot>& slot : ms().AvailableSlot) EXPECT_FALSE(shown(slot->object()));
}

TEST_F(Collection, NoFreeParkedCarLeavesTheDestinationEmpty) {
  open();
  // With no free car to put out, the mission still starts; it logs a warning and has no car at its
  // destination.
  lm().FreedummyCars.clear();
  accept(0);
  EXPECT_FALSE(ms().SpawnedDummy);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "no free parked car"));
}

TEST_F(Missions, WithNoEmptySlotTheParkingChoiceIsSkipped) {
  store_ = PrefsStore::memory();
  open();
  // Filled after the scene has loaded with five empty slots, so the choice has to go by the store
  // at the moment it is made and not by what was found at the start.
  for (int id = 0; id < 5; ++id) fillSlot(*store_, id, 0);
  ms().CarCollectionParking();
  EXPECT_FALSE(ms().PlayerPickedCar);
  EXPECT_FALSE(ms().CurrentSlot);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Warning, "no empty home slot"));
}

// Stunt jumps -------------------------------------------------------------------------------

class Stunts : public Missions {
 protected:
  JumpMissions& jumps() { return *JumpMissions::Instance; }
  // Puts the car just short of the gap, rolling over it.
  void jumpTheGap() {
    // Sets speed and place itself because teleport() would clear the velocity. The car then has
    // one second to leave the ground and three to land.
    body().velocity = Vec3{0, 0, 20};
    car().transform().setPositionAndRotation({150, 0, -112}, Quat::identity());
    ASSERT_TRUE(h().runUntil([this] { return jumps().isJumping; }, 1));
    ASSERT_TRUE(h().runUntil([this] { return !jumps().isJumping; }, 3));
    // Stops the car after landing so that it does not roll on into something else while a test
    // waits.
    body().velocity = {};
  }
};

TEST_F(Stunts, AFlightOverTheGapShowsItsTimeAndDistance) {
  open();
  drive();
  body().velocity = Vec3{0, 0, 20};
  car().transform().setPositionAndRotation({150, 0, -112}, Quat::identity());
  ASSERT_TRUE(h().runUntil([this] { return jumps().isJumping; }, 1));
  EXPECT_TRUE(lm().AllowReset);
  EXPECT_FALSE(shown(lm().RampButton));
  // Twenty frames are a third of a second, so the air time still begins with "0.". The rfind()
  // calls below, which search at position 0 only, test for a prefix.
  h().runFrames(20);
  EXPECT_EQ(text(jumps().TextJumpHeight).rfind("Jump Air Time: 0.", 0), 0u);
  EXPECT_EQ(text(jumps().TextJumpDistance).rfind("Jump Distance: ", 0), 0u);
  EXPECT_FALSE(shown(lm().GetOutBtn));
  ASSERT_TRUE(h().runUntil([this] { return !jumps().isJumping; }, 3));
  EXPECT_FALSE(lm().AllowReset);
  EXPECT_TRUE(shown(lm().GetOutBtn));
  EXPECT_TRUE(shown(lm().RampButton));
  EXPECT_TRUE(shown(lm().MoneyAnim));
  EXPECT_EQ(jumps().AirTime, 0);
}

TEST_F(Stunts, OnTheGroundNothingIsTracked) {
  open();
  drive();
  h().runFor(2);
  EXPECT_FALSE(jumps().isJumping);
  EXPECT_TRUE(shown(lm().GetOutBtn));
}

TEST_F(Stunts, ALandingIsReportedASecondLaterAndOnlyDuringAMission) {
  open();
  drive();
  jumpTheGap();
  // Waits past the one-second report of a landing. With no mission running the text stays empty,
  // and the count of 0 below shows that this jump is not carried into the mission.
  h().runFor(1.5);
  EXPECT_EQ(text(jumps().TextJumpHeight), "");
  start(Kind::StuntJump);
  EXPECT_EQ(ms().currentObjectiveCount, 0);
  h().runFor(1.1);  // released
  jumpTheGap();
  // Brackets the report: nothing is counted 0.9 seconds after the landing, and the jump is in by
  // 1.1.
  h().runFor(0.9);
  EXPECT_EQ(ms().currentObjectiveCount, 0);
  // Without a mission both buttons are back as soon as the car lands; during one they are still
  // hidden at this point.
  EXPECT_FALSE(shown(lm().GetOutBtn));
  EXPECT_FALSE(shown(lm().RampButton));
  h().runFor(0.2);
  EXPECT_EQ(ms().currentObjectiveCount, 1);
  EXPECT_EQ(text(ms().ProgressText), "Jump Count: 1");
}

TEST_F(Stunts, APausedTrackerSeesNoFlight) {
  open();
  drive();
  // Setting this to true is what pauses the tracker, contrary to how the name reads. The launch
  // below is the one that has the car airborne within a second in the other tests.
  jumps().CanJump = true;
  body().velocity = Vec3{0, 0, 20};
  car().transform().setPositionAndRotation({150, 0, -112}, Quat::identity());
  h().runFor(1.5);
  EXPECT_FALSE(jumps().isJumping);
}

}  // namespace
}  // namespace mission_tests
