// The open world's pets, traffic wrecks and world components as a player
// meets them in "GamePlay".
#include <gtest/gtest.h>

#include "gameplay/dog_controller.h"
#include "gameplay/world_components.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "tests/missions/mission_fixture.h"

namespace mission_tests {
namespace {

class WorldScene : public Missions {
 protected:
  ModeHandler& mode() { return *ModeHandler::Instance; }
  // The walking character steps into an idle animal's reach.
  void standAt(const std::string& animal) {
    lm().Corvin->transform().setPosition(named(animal).transform().position() + Vec3{1, 0, 0});
    h().runFrames(2);
  }
  void swapAt(const std::string& animal) {
    standAt(animal);
    ASSERT_TRUE(shown("AnimalShiftBtn"));
    ASSERT_TRUE(tap("AnimalShiftBtn"));
    ASSERT_FALSE(ads()->rewards.empty());
    ads()->rewards.back()();
    h().runFrames(1);
  }
  dogController* pet(const std::string& name) { return named(name).getComponent<dogController>(); }
  // Puts a traffic car 8 m ahead of the driven car, facing it, and sends the
  // car into it at 15 m/s; true once the traffic car is wrecked.
  bool ram() {
    const Transform& t = car().transform();
    Object& traffic = instantiate(lm().Spawner->carTemplates[0], t.position() + t.forward() * 8,
                                  Quat::lookRotation(-t.forward()));
    Ref<Object> hit = &traffic;
    body().velocity = t.forward() * 15;
    return h().runUntil([&] { return !hit || !hit->activeSelf(); }, 2);
  }
};

TEST_F(WorldScene, SwapsToPetAThenBThenBackToAWhichThrowsAgain) {
  open();
  EXPECT_FALSE(shown("Pet1"));
  EXPECT_FALSE(shown("Pet2"));
  swapAt("IdleAnimal1");
  EXPECT_TRUE(shown("Pet1"));
  EXPECT_FALSE(shown(lm().Dog));
  EXPECT_FALSE(shown("IdleAnimal1"));
  EXPECT_FALSE(shown("AnimalShiftBtn"));
  EXPECT_EQ(mode().Animal.get(), pet("Pet1"));

  swapAt("IdleAnimal2");
  EXPECT_TRUE(shown("Pet2"));
  EXPECT_FALSE(shown("Pet1"));
  EXPECT_TRUE(shown("IdleAnimal1"));  // the pet just left stands idle again
  EXPECT_FALSE(shown("IdleAnimal2"));

  swapAt("IdleAnimal1");
  EXPECT_TRUE(shown("Pet1"));
  EXPECT_TRUE(shown("IdleAnimal2"));
  EXPECT_FALSE(shown(lm().Dog));
  ASSERT_EQ(mode().Animal.get(), pet("Pet1"));
  ASSERT_TRUE(tap("ThrowBtn"));
  EXPECT_TRUE(pet("Pet1")->nextBall);
}

TEST_F(WorldScene, WithoutAnAdManagerTheSwapButtonDoesNothing) {
  open({.ads = false});
  standAt("IdleAnimal1");
  ASSERT_TRUE(tap("AnimalShiftBtn"));
  h().runFrames(1);
  EXPECT_TRUE(shown("IdleAnimal1"));
  EXPECT_FALSE(shown("Pet1"));
  EXPECT_TRUE(shown(lm().Dog));
}

TEST_F(WorldScene, GettingIntoACarBesideAnAnimalTakesThePetSwapAway) {
  open();
  standAt("IdleAnimal1");
  ASSERT_TRUE(shown("AnimalShiftBtn"));
  // A parked car beside the animal, entered from where the player stands.
  DummyCar& parked = *named("ParkedCar4").getComponent<DummyCar>();
  parked.transform().setPosition(lm().Corvin->transform().position() + Vec3{2, 0, 0});
  h().runFrames(2);
  ASSERT_TRUE(tap("GetinBtn"));
  h().runFrames(1);
  ASSERT_TRUE(lm().activeCar);
  EXPECT_FALSE(shown("AnimalShiftBtn"));
  // Out again far from any animal: no swap is offered there.
  teleport(Vec3{0, 0, 60} + lm().activeCar->transform().position());
  h().runFrames(2);
  ASSERT_TRUE(tap("GetOutBtn"));
  h().runFrames(2);
  EXPECT_FALSE(shown("AnimalShiftBtn"));
}

TEST_F(WorldScene, TheScalingMarkerMovesAboutWhereTheSceneStandsIt) {
  open();
  Object& marker = named("ScalingMarker");
  ASSERT_NE(marker.parent(), nullptr) << "its local position would be a world position";
  const Vec3 stand = marker.parent()->transform().position();
  for (bool close : {false, true}) {
    // The car camera far off, then right by the marker.
    lm().DriveCamera->transform().setPosition(close ? stand + Vec3{0, 1, -1}
                                                    : stand + Vec3{0, 1, -40});
    h().runFor(3);
    const Vec3 at = marker.transform().position();
    EXPECT_NEAR(at.x, stand.x, 0.01f) << "close " << close;
    EXPECT_NEAR(at.z, stand.z, 0.01f) << "close " << close;
    EXPECT_NEAR(at.y, stand.y + (close ? 0.3f : 1.0f), 0.01f) << "close " << close;
  }
}

TEST_F(WorldScene, WrecksCountForTheWreckingMissionUntilItIsWon) {
  open();
  drive();
  start(Kind::CarsBlast);
  ASSERT_EQ(ms().currentMission->objectiveCount, 3);
  runGame(1.1);  // the car is released after the black screen
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ram()) << i;
    h().runFrames(2);
    teleport(car().transform().position() + car().transform().right() * 20);  // off the wreck
  }
  EXPECT_EQ(events("Kelvor_CarDestroy_inMission"), 3);
  EXPECT_EQ(events("Kelvor_CarDestroy_notMission"), 0);
  EXPECT_EQ(events("Kelvor_CarDestuructionMissionSuccess"), 1);
  EXPECT_FALSE(ms().DestroyMission);
}

TEST_F(WorldScene, OutsideAMissionAWreckIsLoggedAndTheWreckGoes) {
  open();
  drive();
  ASSERT_TRUE(ram());
  EXPECT_EQ(events("Kelvor_CarDestroy_notMission"), 1);
  EXPECT_FALSE(ms().CarBlasted);
  EXPECT_TRUE(shown("Explosion"));
  Ref<Object> wreck = &named("Wreck0");
  h().runFor(7.1);
  EXPECT_FALSE(wreck);
}

TEST_F(WorldScene, TheSignTurnsToTheCarOnceOneIsDriven) {
  open();
  auto* look = named("LookSign").getComponent<playerLook>();
  h().runFrames(1);
  EXPECT_FALSE(look->playerObject);
  drive();
  h().runFrames(1);
  EXPECT_EQ(look->playerObject.get(), &car().object());
}

}  // namespace
}  // namespace mission_tests
