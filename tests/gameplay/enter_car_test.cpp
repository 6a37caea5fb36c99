/*
 * Checks the change between walking and driving in the open-world scene: what a parked car offers,
 * what getting in carries over, which ad an entry plays, how one car is switched for another, and
 * what a scene start sets up. The parked DummyCar and the car being driven are separate objects;
 * getting in hides the first and puts the second in its place with the same fuel and health. A
 * test opens the scene, arranges car, mission or ad state, enters or switches, and reads the level
 * manager and mode handler. Whatever goes into store_ or beforeScene_ has to be there before
 * open(), because the scene start uses it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/dog_controller.h"
#include "gameplay/touch_input_button.h"
#include "missions/jump_missions.h"
#include "missions/path_drawer.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/headless/analytics.h"
#include "platform/headless/log.h"
#include "platform/headless/ui.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/ingame_inapps.h"
#include "shell/game_play_sound_manager.h"
#include "tests/gameplay/open_world_fixture.h"

namespace gameplay_tests {
namespace {

using MissionType = MissionSystem::MissionType;

// Walking up to a parked car ----------------------------------------------------------

TEST_F(OpenWorld, WalkingIntoAParkedCarsReachOffersTheGetInButtonAndWalkingOutTakesItAway) {
  open();
  EXPECT_FALSE(shown("GetinBtn"));
  DummyCar& car = garageCar();
  walkTo(car);
  EXPECT_TRUE(shown("GetinBtn"));
  EXPECT_EQ(named("GetinBtn").getComponent<Image>()->sprite, lm().GetinCarPng->sprite);
  EXPECT_EQ(lm().dummyCar.get(), &car);
  EXPECT_FALSE(shown("SwitchCarBtn"));  // only a car touching it offers a switch

  // Leaving takes back the button, its picture and the car reference together, so a later request
  // to get in finds no car to act on.
  walkAway();
  EXPECT_FALSE(shown("GetinBtn"));
  EXPECT_EQ(named("GetinBtn").getComponent<Image>()->sprite, "");
  EXPECT_FALSE(lm().dummyCar);
}

TEST_F(OpenWorld, TheGetInButtonTellsALockedCarFromOneThatPlaysAnAd) {
  open();
  walkTo(worldCar(8));  // locked, not owned
  EXPECT_TRUE(shown(mode().CarEnterVipText));
  EXPECT_FALSE(shown(mode().CarEnterAdText));
  // Ownership is read again from the store while the player stands there, so the label changes
  // without walking away and back. An owned car shows neither label.
  h().prefs().setInt("Car8", 1);  // bought while standing by it
  h().runFrames(2);
  EXPECT_TRUE(worldCar(8).Purchased);
  EXPECT_FALSE(shown(mode().CarEnterVipText));
  EXPECT_FALSE(shown(mode().CarEnterAdText));
  walkAway();
  walkTo(worldCar(4));
  EXPECT_FALSE(shown(mode().CarEnterVipText));
  EXPECT_TRUE(shown(mode().CarEnterAdText));
  // The ad label follows this flag on the next frame, again without leaving the car's reach.
  mode().interstitialBool = false;
  h().runFrames(1);
  EXPECT_FALSE(shown(mode().CarEnterAdText));
}

TEST_F(OpenWorld, AGetInRequestWithNoCarInReachDoesNothing) {
  open();
  // Calls the handler directly, since without a car in reach the button that leads to it is
  // hidden.
  mode().SwitchControll(true);
  h().runFrames(1);
  EXPECT_FALSE(lm().activeCar);
  EXPECT_FALSE(mode().UserInCar);
  EXPECT_TRUE(shown(lm().Corvin));
}

// Getting in ---------------------------------------------------------------------------

TEST_F(OpenWorld, GettingInPutsADrivableCarInTheParkedCarsPlace) {
  open();
  if (!JumpMissions::Instance)  // a tracker that only holds the car's body
    Object::create("JumpMissions").addComponent<JumpMissions>().setEnabled(false);
  DummyCar& parked = worldCar(5);
  // Neither full nor low: both values differ from a fresh car's 1 and lie above the marks of 0.1
  // and 0.2, so a copied gauge can be told from a default one.
  parked.FeulAmount = 0.6f;
  parked.DamageAmount = 0.45f;
  const Vec3 at = parked.transform().position();
  const Quat facing = parked.transform().rotation();

  getInto(parked);
  ASSERT_TRUE(lm().activeCar);
  EXPECT_EQ(car().object().name(), "PlayerCar5");
  EXPECT_LT(distance(car().transform().position(), at), 0.01f);
  EXPECT_LT(angle(car().transform().rotation(), facing), 0.01f);
  EXPECT_EQ(VehicleRegistry::activePlayerVehicle.get(), &car());
  EXPECT_TRUE(car().engine()->engineRunning);
  EXPECT_EQ(lm().CarEngine.get(), car().engine());

  EXPECT_FLOAT_EQ(fuel(), 0.6f);
  EXPECT_FLOAT_EQ(lm().DamageBar->fillAmount(), 0.45f);
  // The entered car moves from the in-reach reference to the driven one. The first has to be
  // emptied, or the car would still count as offered while it is being driven.
  EXPECT_EQ(lm().drivenDummyCar.get(), &parked);
  EXPECT_FALSE(lm().dummyCar);
  EXPECT_EQ(mode().CarID, 5);
  EXPECT_TRUE(mode().UserInCar);
  EXPECT_TRUE(lm().CarEnter);
  // The parked car is hidden and not destroyed, because it comes back when the player leaves or
  // switches.
  EXPECT_FALSE(parked.object().activeSelf());
  EXPECT_FALSE(parked.Arrow->activeSelf());
  EXPECT_FALSE(parked.Light->activeSelf());

  // The player's side of the screen turns into the car's.
  EXPECT_FALSE(shown(lm().Corvin));
  EXPECT_FALSE(shown(lm().corvinCamera));
  EXPECT_FALSE(lm().corvinUi->getComponent<Canvas>()->enabled());
  EXPECT_FALSE(shown(lm().Dog));
  EXPECT_FALSE(shown("GetinBtn"));
  EXPECT_TRUE(shown(lm().VehicleUIComponents));
  EXPECT_TRUE(shown(lm().carController));
  EXPECT_TRUE(shown("_carCamera"));
  EXPECT_TRUE(shown("GetOutBtn"));
  EXPECT_EQ(named("GetOutBtn").getComponent<Image>()->sprite, lm().GetOutCarPng->sprite);
  EXPECT_EQ(lm().lowDamageAnim->getComponent<Image>()->sprite, lm().LowDamagePngCar->sprite);
  EXPECT_TRUE(shown(lm().CarRampPng));
  EXPECT_EQ(lm().MoneyParticle.get(), lm().MoneyParticleCar.get());
  EXPECT_EQ(lm().WastedPanel.get(), lm().WastedPanelCar.get());
  EXPECT_EQ(lm().WastedCamera.get(), lm().WastedCameraCar.get());
  // The spawner holds a camera reference of its own, so it is checked apart from the scene's main
  // camera.
  EXPECT_EQ(lm().Spawner->mainCamera.get(), lm().DriveCamera.get());
  EXPECT_EQ(Camera::main(), lm().DriveCamera.get());

  // The camera table is indexed by car id, so car 5 takes its distance, height and pitch from
  // entry 5.
  const auto& cam = mode().CarCams[5];
  EXPECT_EQ(mode().vehicleCam->TPSDistance, cam.DefaultCamDistance);
  EXPECT_EQ(mode().vehicleCam->TPSHeight, cam.DefaultCamHeight);
  EXPECT_EQ(mode().vehicleCam->TPSPitch, cam.TpsPitch);
  EXPECT_EQ(JumpMissions::Instance->carRigidbody.get(), &body());
  EXPECT_EQ(mode().Path->player.get(), &car().object());
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GetInCar5"), 1);
}

TEST_F(OpenWorld, TheDrivenCarIsTheOneOnLayerThirteenAndTheControlsDriveIt) {
  open();
  getInto(garageCar());
  EXPECT_EQ(car().object().layer(), 13);
  const Vec3 start = car().transform().position();
  // Presses the pedal on the HUD and sets no input directly, so the whole way from the touch to
  // the moving car is covered.
  platform::headless::pointerDown(named("Throttle"));
  h().runFor(2);
  EXPECT_GT(distance(car().transform().position(), start), 5);
}

// The starting gauge levels of a parked car and which of the two warnings should blink. Damage
// counts the health that is left: 1 is a whole car and 0 a wreck.
struct GaugeCase {
  float fuel, damage;
  bool lowFuel, lowDamage;
};

class LowGauges : public OpenWorld, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(LowGauges, BlinkFromATenthOfFuelAndAFifthOfHealth) {
  const GaugeCase& c = GetParam();
  open();
  DummyCar& parked = garageCar();
  parked.FeulAmount = c.fuel;
  parked.DamageAmount = c.damage;
  // Both flags start set, so the test can see them cleared above the mark and kept at or below it.
  lm().onetimeFuelAnimPlay = true;
  lm().onetimeDamageAnimPlay = true;
  getInto(parked);
  EXPECT_EQ(lm().lowFuelAnim->enabled(), c.lowFuel);
  EXPECT_EQ(lm().lowDamageAnim->enabled(), c.lowDamage);
  EXPECT_EQ(lm().onetimeFuelAnimPlay, c.lowFuel);  // cleared only above the mark
  EXPECT_EQ(lm().onetimeDamageAnimPlay, c.lowDamage);
}

// The first row sits exactly on both marks, which count as low, and the second just above them.
// The last two rows put one gauge low at a time, so a blink that depends on the wrong gauge would
// show.
INSTANTIATE_TEST_SUITE_P(Marks, LowGauges,
                         ::testing::Values(GaugeCase{0.1f, 0.2f, true, true},
                                           GaugeCase{0.11f, 0.21f, false, false},
                                           GaugeCase{0.05f, 1, true, false},
                                           GaugeCase{1, 0.15f, false, true}));

TEST_F(OpenWorld, AnEmptyTankStopsTheEngineHalfASecondAfterGettingIn) {
  open();
  // Set beforehand to show that entering with an empty tank neither clears nor needs the fuel
  // warning.
  lm().FuelWarning->setActive(true);
  lm().onetimefuelwarning = true;
  DummyCar& parked = garageCar();
  parked.FeulAmount = 0;
  getInto(parked);
  EXPECT_TRUE(lm().CarEngine->engineRunning);
  // The engine starts even on an empty tank and is stopped after half a second: it runs at 0.45 s
  // and is off at 0.55 s. The drag then rises to 2, which slows the car down.
  h().runFor(0.45);
  EXPECT_TRUE(lm().CarEngine->engineRunning);
  h().runFor(0.1);
  EXPECT_FALSE(lm().CarEngine->engineRunning);
  EXPECT_EQ(body().drag, 2);
  EXPECT_TRUE(shown(lm().FuelWarning));  // left as it was
  EXPECT_TRUE(lm().onetimefuelwarning);
  EXPECT_FALSE(shown(lm().DamageWarning));
}

TEST_F(OpenWorld, AWreckedCarShowsItsWarningAndStopsTheSameWay) {
  open();
  lm().onetimeDamagewarning = true;
  DummyCar& parked = garageCar();
  parked.DamageAmount = 0;
  getInto(parked);
  // Unlike an empty tank, a wreck brings up its warning on entry by itself; the engine stops after
  // the same delay.
  EXPECT_TRUE(shown(lm().DamageWarning));
  EXPECT_TRUE(lm().onetimeDamagewarning);
  h().runFor(0.6);
  EXPECT_FALSE(lm().CarEngine->engineRunning);
}

TEST_F(OpenWorld, WithFuelAndHealthLeftTheWarningsAreCleared) {
  open();
  lm().onetimefuelwarning = lm().onetimeDamagewarning = true;
  lm().FuelWarning->setActive(true);
  lm().DamageWarning->setActive(true);
  getInto(garageCar());
  EXPECT_FALSE(lm().onetimefuelwarning);
  EXPECT_FALSE(lm().onetimeDamagewarning);
  EXPECT_FALSE(shown(lm().FuelWarning));
  EXPECT_FALSE(shown(lm().DamageWarning));
  // Twice the half second after which an empty or wrecked car stops, so a stop started by mistake
  // would have shown.
  h().runFor(1);
  EXPECT_TRUE(lm().CarEngine->engineRunning);
}

TEST_F(OpenWorld, TheEngineButtonsStopAndStartTheCar) {
  open();
  getInto(garageCar());
  mode().engineOff();
  // The stop gets the same time as after entering an empty car, while engineOn() has to act at
  // once and bring the drag down to 0.01 again.
  h().runFor(0.6);
  EXPECT_FALSE(lm().CarEngine->engineRunning);
  EXPECT_EQ(body().drag, 2);
  mode().engineOn();
  EXPECT_TRUE(lm().CarEngine->engineRunning);
  EXPECT_FLOAT_EQ(body().drag, 0.01f);
}

TEST_F(OpenWorld, InCareerModeTheWalkingCharacterAndItsButtonsAreLeftAlone) {
  open("CareerMode");
  DummyCar& parked = worldCar(4);
  walkTo(parked);
  ASSERT_TRUE(tap("GetinBtn"));
  h().runFrames(1);
  // The entry itself runs as elsewhere, with a car to drive and its HUD, but the walking side
  // stays on and no get-out button appears.
  ASSERT_TRUE(lm().activeCar);
  EXPECT_TRUE(shown(lm().Corvin));
  EXPECT_TRUE(shown(lm().corvinCamera));
  EXPECT_TRUE(lm().corvinUi->getComponent<Canvas>()->enabled());
  EXPECT_TRUE(shown(lm().Dog));
  EXPECT_TRUE(shown("GetinBtn"));
  EXPECT_FALSE(shown("GetOutBtn"));
  EXPECT_TRUE(shown(lm().VehicleUIComponents));
}

// No way out of the car while a mission runs, entered or switched to.
TEST_F(OpenWorld, GettingInDuringAMissionKeepsTheGetOutButtonHidden) {
  // The mission that is only offered is the control case: it shows that the running one hides the
  // button, not the offer.
  for (bool running : {false, true}) {
    SCOPED_TRACE(running);
    open();
    offerMission(MissionSystem::MissionType::CarsCollection, running);
    getInto(worldCar(4));
    ASSERT_TRUE(lm().activeCar);
    EXPECT_EQ(shown("GetOutBtn"), !running);
  }
}

// The get-in button is an on-foot button: by a parked car while driving, in a
// mission or not, it is not drawn, so the switch goes by the switch button.
TEST_F(OpenWorld, TheGetInButtonIsDrawnOnFootOnlyNotAtAParkedCarWhileDriving) {
  // Getting in turns off the walking canvas, and objects under a disabled canvas can still be
  // active. So the parents are followed up to the root, and one disabled canvas is enough to count
  // the button as not drawn.
  auto drawn = [](Object& o) {
    for (Object* at = &o; at; at = at->parent())
      if (auto* canvas = at->getComponent<Canvas>(); canvas && !canvas->enabled()) return false;
    return o.activeInHierarchy();
  };
  for (bool mission : {false, true}) {
    SCOPED_TRACE(mission);
    open();
    walkTo(worldCar(4));
    EXPECT_TRUE(drawn(named("GetinBtn")));
    ASSERT_TRUE(tap("GetinBtn"));
    h().runFrames(1);
    if (mission) offerMission(MissionSystem::MissionType::Checkpoints, true);
    car().transform().setPosition(worldCar(5).transform().position() + Vec3{3, 0, 0});
    settle();
    // Confirms that the second car is in reach; otherwise the button could be missing just because
    // no car is near.
    ASSERT_EQ(lm().dummyCar.get(), &worldCar(5));
    EXPECT_FALSE(drawn(named("GetinBtn")));
    EXPECT_FALSE(named("GetinBtn").getComponent<Button>()->tappable());
    // Outside a mission the switch button takes over here; during this one the parked car offers
    // no way in at all.
    EXPECT_EQ(shown("SwitchCarBtn"), !mission);
  }
}

// The mends ---------------------------------------------------------------------------

enum class Table { Cars, DummyCars, CarCams };

// Cuts the table short just before `id`.
void dropEntry(LevelManager& lm, ModeHandler& mode, Table table, int id) {
  // Ids index the tables directly: for car 5, resize(5) keeps entries 0 to 4, so 5 is the first
  // index out of range.
  const auto n = static_cast<size_t>(id);
  switch (table) {
    case Table::Cars: lm.cars.resize(n); break;
    case Table::DummyCars: lm.dummyCars.resize(n); break;
    case Table::CarCams: mode.CarCams.resize(n); break;
  }
}

// Entering a car needs its entry in three tables. Each run cuts one of them short and expects the
// request to be refused before anything has changed.
class MissingTableEntry : public OpenWorld, public ::testing::WithParamInterface<Table> {};

TEST_P(MissingTableEntry, IsLoggedAndThePlayerStaysOnFoot) {
  open();
  DummyCar& parked = worldCar(5);
  dropEntry(lm(), mode(), GetParam(), parked.id);
  walkTo(parked);
  tap("GetinBtn");
  h().runFrames(1);
  EXPECT_TRUE(platform::headless::LogControl::contains(Log::Level::Error, "car 5"));
  EXPECT_FALSE(lm().activeCar);
  EXPECT_FALSE(mode().UserInCar);
  EXPECT_TRUE(shown(lm().Corvin));
  // The parked car still stands and is still the one in reach, so the refused entry left no
  // half-done change behind.
  EXPECT_TRUE(parked.object().activeSelf());
  EXPECT_EQ(lm().dummyCar.get(), &parked);
}

TEST_P(MissingTableEntry, WhileDrivingLeavesThePlayerInTheOldCar) {
  open();
  DummyCar& first = garageCar();
  getInto(first);
  DummyCar& other = worldCar(5);
  // Keeps the driven car where it is put while the contact with the other car is found.
  body().isKinematic = true;
  car().transform().setPosition(other.transform().position() + Vec3{0, 0, 3});
  settle();
  ASSERT_TRUE(shown("SwitchCarBtn"));
  dropEntry(lm(), mode(), GetParam(), other.id);
  // Turns empty if the driven car is destroyed. The tables therefore have to be checked before the
  // old car is removed, or the player would be left with neither car.
  Ref<Object> driven = &car().object();
  tap("SwitchCarBtn");
  h().runFrames(1);
  EXPECT_TRUE(driven);
  EXPECT_EQ(lm().activeCar.get(), driven->getComponent<VehicleController>());
  EXPECT_EQ(lm().drivenDummyCar.get(), &first);
  // The first parked car stays hidden, because the car driven in its place is still in use.
  EXPECT_FALSE(first.object().activeSelf());
  EXPECT_TRUE(other.object().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tables, MissingTableEntry,
                         ::testing::Values(Table::Cars, Table::DummyCars, Table::CarCams),
                         [](const auto& info) {
                           // Test names need plain letters, digits or underscores, so each table
                           // gets a name. The default branch also makes sure that every path
                           // returns one.
                           switch (info.param) {
                             case Table::Cars: return std::string("cars");
                             case Table::DummyCars: return std::string("dummyCars");
                             default: return std::string("CarCams");
                           }
                         });

// The value counts only when stored is true; otherwise the setting is missing from the store. The
// highlighted field is the index of the one button that should be lit.
struct ChoiceCase {
  const char* name;
  bool stored;
  int value;
  int highlighted;
  MobileController scheme;
};

class StoredChoices : public OpenWorld, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StoredChoices, HighlightAndSchemeComeFromTheStoreOrFallBackToTouch) {
  const ChoiceCase& c = GetParam();
  store_ = PrefsStore::memory();
  if (c.stored) {
    // Controls and graphics get the same value, so a single loop checks both rows of buttons.
    store_->setInt("ControlSetting", c.value);
    store_->setInt("GraphicSetting", c.value);
  }
  // A scheme other than every fall-back, so that a kept one would show.
  beforeScene_ = [] { VehicleSettings::instance().mobileController = MobileController::Gyro; };
  open();
  for (int i = 0; i < 3; ++i) {
    // Compares all three buttons, so a second lit one fails as well as a missing one.
    EXPECT_EQ(mode().ControlsPressBtns[i]->activeSelf(), i == c.highlighted) << i;
    EXPECT_EQ(mode().GraphicsPressBtns[i]->activeSelf(), i == c.highlighted) << i;
  }
  EXPECT_EQ(VehicleSettings::instance().mobileController, c.scheme);
}

// 0, 1 and 2 choose wheel, gyro and touch. A missing setting, 3 and -1 all end at 2, which covers
// both sides of the valid range.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredChoices,
    ::testing::Values(ChoiceCase{"Missing", false, 0, 2, MobileController::TouchScreen},
                      ChoiceCase{"Wheel", true, 0, 0, MobileController::SteeringWheel},
                      ChoiceCase{"Gyro", true, 1, 1, MobileController::Gyro},
                      ChoiceCase{"Touch", true, 2, 2, MobileController::TouchScreen},
                      ChoiceCase{"TooHigh", true, 3, 2, MobileController::TouchScreen},
                      ChoiceCase{"Negative", true, -1, 2, MobileController::TouchScreen}),
    [](const auto& info) { return std::string(info.param.name); });

// Entry ads -----------------------------------------------------------------------------

enum class Holder { None, SwitchOn, SwitchOff };
// NoDirector never calls missions(), NoRecord calls it without offering anything, and the other
// two offer a mission that has not been started.
enum class Mission { NoDirector, NoRecord, Collection, Other };

// One row of the entry-ad decision: the car's state, the remote switch and the mission, followed
// by the ads expected. Interstitials are counted from just before the entry, rewarded ads over the
// whole test.
struct EntryAdCase {
  const char* name;
  bool owned, watched, mobile, garageCar, unlocked;
  Holder holder;
  Mission mission;
  int interstitials, rewarded;
};

class EntryAd : public OpenWorld, public ::testing::WithParamInterface<EntryAdCase> {};

TEST_P(EntryAd, DecidesBetweenInterstitialRewardedAndNone) {
  const EntryAdCase& c = GetParam();
  store_ = PrefsStore::memory();
  constexpr int kCar = 4;
  if (c.owned) store_->setInt("Car" + std::to_string(kCar), 1);
  Boot boot;
  boot.carToSpawn = c.garageCar ? kCar : 0;
  open("GamePlay", boot);
  // With None the remote settings are not touched at all, which has to act like a switch that is
  // on.
  if (c.holder != Holder::None) remote().CarEnterAdSwitch = c.holder == Holder::SwitchOn;
  if (c.mission == Mission::NoRecord) missions();
  if (c.mission == Mission::Collection) offerMission(MissionType::CarsCollection, false);
  if (c.mission == Mission::Other) offerMission(MissionType::StuntJump, false);
  // Comes after open(), which empties this set. Ids are kept as text, so car 4 is stored as "4".
  if (c.unlocked) ModeHandler::unlockedCarIds.insert(std::to_string(kCar));
  DummyCar& parked = worldCar(kCar);
  parked.Watched = c.watched;
  parked.MobileCar = c.mobile;
  const int before = adCount("interstitial");

  getInto(parked);
  ASSERT_TRUE(lm().activeCar);  // no ad ever holds up getting in
  EXPECT_EQ(adCount("interstitial") - before, c.interstitials);
  EXPECT_EQ(adCount("rewarded"), c.rewarded);
  // Delivery and a watched video each excuse one entry. The marks are used up here, so the next
  // entry is decided without them.
  EXPECT_FALSE(parked.MobileCar);
  EXPECT_FALSE(parked.Watched);
}

constexpr auto N = Holder::None;
constexpr auto On = Holder::SwitchOn;
constexpr auto Off = Holder::SwitchOff;
constexpr auto Nd = Mission::NoDirector;

// An owned car plays an interstitial whatever the switch says, and a car unlocked in this run does
// too. Other cars ask for a rewarded ad, the garage car for an interstitial, and a switch that is
// off silences both. A watched or delivered car and a collection mission lead to no ad:
// GarageCarDuringCollection gets none even with the switch on.
INSTANTIATE_TEST_SUITE_P(
    Branches, EntryAd,
    ::testing::Values(
        EntryAdCase{"Owned", true, false, false, false, false, N, Nd, 1, 0},
        EntryAdCase{"OwnedWithHolderOff", true, false, false, false, false, Off, Nd, 1, 0},
        EntryAdCase{"OwnedWatched", true, true, false, false, false, N, Nd, 0, 0},
        EntryAdCase{"OwnedDuringCollection", true, false, false, false, false, N,
                    Mission::Collection, 0, 0},
        EntryAdCase{"OwnedOtherMission", true, false, false, false, false, N, Mission::Other, 1, 0},
        EntryAdCase{"OwnedNoMissionRecordYet", true, false, false, false, false, N,
                    Mission::NoRecord, 1, 0},
        EntryAdCase{"Watched", false, true, false, false, false, N, Nd, 0, 0},
        EntryAdCase{"PhoneDelivered", false, false, true, false, false, N, Nd, 0, 0},
        EntryAdCase{"NotOwnedNoHolder", false, false, false, false, false, N, Nd, 0, 1},
        EntryAdCase{"NotOwnedSwitchOn", false, false, false, false, false, On, Nd, 0, 1},
        EntryAdCase{"NotOwnedSwitchOff", false, false, false, false, false, Off, Nd, 0, 0},
        EntryAdCase{"GarageCar", false, false, false, true, false, N, Nd, 1, 0},
        EntryAdCase{"GarageCarSwitchOff", false, false, false, true, false, Off, Nd, 0, 0},
        EntryAdCase{"GarageCarDuringCollection", false, false, false, true, false, On,
                    Mission::Collection, 0, 0},
        EntryAdCase{"UnlockedThisRun", false, false, false, false, true, N, Nd, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A locked car that an offer lets the player into is not owned: its entry
// ad follows the remote switch.
class LockedEntryAd : public OpenWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(LockedEntryAd, FollowsTheRemoteSwitch) {
  const bool switchOn = GetParam();
  open();
  remote().CarEnterAdSwitch = switchOn;
  auto& offers = Object::create("IngameInapps").addComponent<IngameInapps>();
  // The entry code finds the offers through this pointer, so it has to be set before getting in.
  IngameInapps::Instance = offers;
  offers.OfferCarEnter = true;
  getInto(worldCar(8));
  ASSERT_TRUE(lm().activeCar);
  EXPECT_EQ(adCount("rewarded"), switchOn ? 1 : 0);
  EXPECT_EQ(adCount("interstitial"), 0);
}

INSTANTIATE_TEST_SUITE_P(Switch, LockedEntryAd, ::testing::Bool());

TEST_F(OpenWorld, WithoutAnAdManagerNoEntryAdPlays) {
  Boot boot;
  boot.ads = false;
  open("GamePlay", boot);
  // Entering must not depend on the ad manager: the car is driven and the event is counted even
  // when there is none.
  getInto(worldCar(4));
  EXPECT_TRUE(lm().activeCar);
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GetInCar4"), 1);
}

TEST_F(OpenWorld, APaidEntryAdTurnsLaterEntriesIntoInterstitialsForTheRestOfTheRun) {
  open();
  getInto(worldCar(4));
  ASSERT_EQ(adCount("rewarded"), 1);
  // Running the reward is what unlocks the car; asking for the ad does not.
  ads()->rewards.back()();
  EXPECT_EQ(ModeHandler::unlockedCarIds.count("4"), 1u);

  tap("GetOutBtn");
  h().runFrames(2);
  const int before = adCount("interstitial");
  // After getting out, drivenDummyCar still names the car just left, so this enters the same one
  // again.
  getInto(*lm().drivenDummyCar);
  EXPECT_EQ(adCount("rewarded"), 1);
  EXPECT_EQ(adCount("interstitial"), before + 1);

  open();  // a new run of the app forgets it
  EXPECT_TRUE(ModeHandler::unlockedCarIds.empty());
  getInto(worldCar(4));
  // open() starts with a new ad count as well, so this 1 is a second request for the same car, not
  // the first one still standing.
  EXPECT_EQ(adCount("rewarded"), 1);
}

TEST_F(OpenWorld, AnEntryAdThatPaysNothingAsksAgainNextTime) {
  open();
  getInto(worldCar(4));
  tap("GetOutBtn");
  h().runFrames(2);
  // The first reward was never run, so the car is not unlocked and the second entry brings the
  // count to 2.
  getInto(*lm().drivenDummyCar);
  EXPECT_EQ(adCount("rewarded"), 2);
}

// Locked cars and offers ---------------------------------------------------------------------

TEST_F(OpenWorld, ALockedCarOpensItsOfferInsteadOfBeingEntered) {
  open();
  getInto(worldCar(8));
  EXPECT_FALSE(lm().activeCar);
  EXPECT_FALSE(mode().UserInCar);
  EXPECT_TRUE(worldCar(8).object().activeSelf());
}

TEST_F(OpenWorld, ALockedCarIsEnteredWhenWatchedOrGrantedByAnOffer) {
  open();
  worldCar(8).Watched = true;
  getInto(worldCar(8));
  EXPECT_TRUE(lm().activeCar);
  // A watched video and an offer each let the player in once; both marks are cleared by the entry.
  EXPECT_FALSE(lm().drivenDummyCar->Watched);

  open();
  auto& offers = Object::create("IngameInapps").addComponent<IngameInapps>();
  IngameInapps::Instance = offers;
  offers.OfferCarEnter = true;
  getInto(worldCar(8));
  EXPECT_TRUE(lm().activeCar);
  EXPECT_FALSE(offers.OfferCarEnter);
}

TEST_F(OpenWorld, AGarageTestDriveLastsTheWholeComingVisitAndTheChosenCarIsBackAfterIt) {
  struct Case {
    const char* name;
    int car;
  };
  for (const Case& c : {Case{"a locked offer car", 8}, Case{"a car sold for coins", 3}}) {
    // Sets up what a test drive leaves behind: car 1 is the player's choice, the other car is lent
    // for the visit, and the flag tells the scene about it.
    beforeScene_ = [&] {
      GameManager& gm = *GameManager::Instance;
      gm.chosenCar = 1;
      gm.carToSpawn = c.car;
      gm.testDrive = true;
    };
    open();
    ASSERT_EQ(garageCar().id, c.car) << c.name;
    // Entering normally uses up the watched mark, so the second round shows that the lent car
    // stays open for the whole visit without a popup or a shop panel.
    for (int entry = 1; entry <= 2; ++entry) {
      getInto(garageCar());
      EXPECT_TRUE(lm().activeCar) << c.name << ", entry " << entry;
      EXPECT_FALSE(lm().PopupOn) << c.name << ", entry " << entry;
      EXPECT_FALSE(shown(IngameInapps::Instance->inappsPanel)) << c.name << ", entry " << entry;
      tap("GetOutBtn");
      h().runFrames(2);
      ASSERT_FALSE(lm().activeCar) << c.name;
    }
    EXPECT_EQ(adCount("rewarded"), 0) << c.name;  // the test drive's ad paid for the visit

    // Loads the scene again within the same run, so the game manager lives on. Whatever the test
    // drive changed in it has to be put back by then.
    h().app().loadSceneNow("GamePlay");  // the next visit
    h().runFrames(1);
    EXPECT_EQ(garageCar().id, 1) << c.name;
    EXPECT_FALSE(garageCar().Watched) << c.name;
    EXPECT_EQ(GameManager::Instance->carToSpawn, 1) << c.name;
    EXPECT_FALSE(GameManager::Instance->testDrive) << c.name;
  }
}

TEST_F(OpenWorld, AnOwnedLockedCarIsNoLongerOfferedAndOwnershipIsFoundWhileACarStands) {
  store_ = PrefsStore::memory();
  store_->setInt("Car9", 1);
  open();
  auto& offers = Object::create("IngameInapps").addComponent<IngameInapps>();
  IngameInapps::Instance = offers;
  offers.inAppInts = {0, 1, 2};
  // Made after the offers exist, because the arrival of an owned car is what removes its offer
  // from the list.
  Object& parked = instantiate(lm().dummyCars[9], Vec3{60, 0, 0}, Quat::identity());
  h().runFrames(1);
  EXPECT_TRUE(parked.getComponent<DummyCar>()->Purchased);
  EXPECT_EQ(offers.inAppInts, (std::vector<int>{0, 1}));  // car 9 carries offer 2

  EXPECT_FALSE(worldCar(5).Purchased);
  // The second way to find ownership: the car already stands in the scene when it is bought, and
  // the next frame notices.
  h().prefs().setInt("Car5", 1);
  h().runFrames(1);
  EXPECT_TRUE(worldCar(5).Purchased);
}

// Switching cars ------------------------------------------------------------------------------

class Switching : public OpenWorld {
 protected:
  // Drives the garage car up to world car 4 (by moving it there).
  void driveUpTo(DummyCar& other) {
    // Without this the car could roll or be pushed away while the contact is being found.
    body().isKinematic = true;
    car().transform().setPosition(other.transform().position() + Vec3{0, 0, 3});
    settle();
  }
};

TEST_F(Switching, TouchingAParkedCarWhileDrivingOffersASwitch) {
  open();
  getInto(garageCar());
  driveUpTo(worldCar(4));
  EXPECT_TRUE(mode().carEnter);
  EXPECT_TRUE(shown("SwitchCarBtn"));
  // The switch button carries its picture on its second child, not on itself.
  EXPECT_EQ(named("SwitchCarBtn").children()[1]->getComponent<Image>()->sprite,
            lm().carSwitchPng->sprite);
  EXPECT_EQ(lm().dummyCar.get(), &worldCar(4));
}

TEST_F(Switching, DrivingOutOfTheParkedCarsReachTakesTheSwitchAway) {
  open();
  getInto(garageCar());
  driveUpTo(worldCar(4));
  ASSERT_TRUE(shown("SwitchCarBtn"));
  // Forty metres are well beyond the parked car's reach, so contact ends and the button, the
  // picture and the reference all go.
  car().transform().setPosition(worldCar(4).transform().position() + Vec3{0, 0, 40});
  settle();
  EXPECT_FALSE(shown("SwitchCarBtn"));
  EXPECT_EQ(named("SwitchCarBtn").children()[1]->getComponent<Image>()->sprite, "");
  EXPECT_FALSE(lm().dummyCar);
  EXPECT_FALSE(tryTap("SwitchCarBtn"));
}

TEST_F(Switching, TheOldCarStaysParkedWhereTheDriveEndedWithItsFuel) {
  open();
  DummyCar& first = garageCar();
  getInto(first);
  driveUpTo(worldCar(4));
  // Puts 0.7 on the gauge and on the parked car alike, so it can be told from the full tank of the
  // car switched to.
  lm().FuelBar->setFillAmount(0.7f);
  first.FeulAmount = 0.7f;
  const Vec3 at = car().transform().position();
  const Quat facing = car().transform().rotation();
  Ref<Object> oldCar = &car().object();

  ASSERT_TRUE(tap("SwitchCarBtn"));
  h().runFrames(1);
  EXPECT_FALSE(oldCar);
  EXPECT_EQ(lm().drivenDummyCar.get(), &worldCar(4));
  EXPECT_EQ(car().object().name(), "PlayerCar4");
  EXPECT_TRUE(first.object().activeSelf());
  // The old car reappears where the drive ended, not where it was first parked, so the place has
  // to be read before the switch.
  EXPECT_LT(distance(first.transform().position(), at), 0.001f);
  EXPECT_LT(angle(first.transform().rotation(), facing), 0.01f);
  EXPECT_TRUE(first.Arrow->activeSelf());
  EXPECT_TRUE(first.Light->activeSelf());
  EXPECT_FLOAT_EQ(first.FeulAmount, 0.7f);
  EXPECT_FLOAT_EQ(fuel(), 1);  // the new car's own tank
}

TEST_F(Switching, ACarGrantedWhileDrivingReplacesTheOldOneWhichStaysHidden) {
  open();
  DummyCar& first = garageCar();
  getInto(first);
  auto& offers = Object::create("IngameInapps").addComponent<IngameInapps>();
  IngameInapps::Instance = offers;
  driveUpTo(worldCar(4));
  // Set only after the cars touch, so the tap takes the granted path. That path hides the old car
  // for good, where an ordinary switch would park it beside the new one.
  offers.OfferSwitchCar = true;
  tap("SwitchCarBtn");
  h().runFrames(1);
  EXPECT_FALSE(offers.OfferSwitchCar);
  EXPECT_FALSE(first.object().activeSelf());
  EXPECT_EQ(car().object().name(), "PlayerCar4");
}

// The collectionCar field marks car 4 as the one the mission wants, and pickedUp tells whether the
// player already has it.
struct SwitchOfferCase {
  const char* name;
  MissionType type;
  bool collectionCar, pickedUp, offered;
};

class SwitchDuringMission : public Switching,
                            public ::testing::WithParamInterface<SwitchOfferCase> {};

TEST_P(SwitchDuringMission, OnlyTheCarToCollectIsOfferedAndOnlyBeforeItsPickUp) {
  const SwitchOfferCase& c = GetParam();
  open();
  getInto(garageCar());
  offerMission(c.type, true);
  // Mission state and car mark are set before driving up, since the switch is offered or held back
  // when the cars touch.
  missions().PlayerPickedCar = c.pickedUp;
  worldCar(4).collectionCar = c.collectionCar;
  driveUpTo(worldCar(4));
  EXPECT_EQ(shown("SwitchCarBtn"), c.offered);
}

// A single row gets the offer. Stunt has the mark in the wrong kind of mission, CollectionOtherCar
// the right mission without the mark, and CollectionPickedUp comes too late, so all three
// conditions are needed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SwitchDuringMission,
    ::testing::Values(
        SwitchOfferCase{"Speed", MissionType::SpeedCheck, false, false, false},
        SwitchOfferCase{"Stunt", MissionType::StuntJump, true, false, false},
        SwitchOfferCase{"Wrecking", MissionType::CarsBlast, false, false, false},
        SwitchOfferCase{"Checkpoints", MissionType::Checkpoints, false, false, false},
        SwitchOfferCase{"CollectionOtherCar", MissionType::CarsCollection, false, false, false},
        SwitchOfferCase{"CollectionCar", MissionType::CarsCollection, true, false, true},
        SwitchOfferCase{"CollectionPickedUp", MissionType::CarsCollection, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Scene start -------------------------------------------------------------------------------------

TEST_F(OpenWorld, TheSceneStartAnnouncesItselfAndShowsTheMediumRectangle) {
  open();
  EXPECT_EQ(platform::headless::AnalyticsControl::count("Kelvor_GameplayOpen"), 1);
  EXPECT_EQ(adCount("mrec"), 1);
}

TEST_F(OpenWorld, WakingUpSwitchesTheWorldOnAndLiftsASoundPauseLeftBehind) {
  // The pause belongs to the listener as a whole and not to a scene, so it would outlast the load
  // and leave the new visit silent.
  beforeScene_ = [] { AudioListener::setPause(true); };  // as the pause menu leaves it
  open();
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_TRUE(shown(lm().Env));
}

TEST_F(OpenWorld, TheWalkingMusicStartsOncePerVisit) {
  open();
  Object& sounds = Object::create("GamePlaySoundManager");
  // The scene is loaded twice below, and without this the manager would be destroyed by the first
  // load. The sources are its children and stay with it.
  keepAcrossLoads(sounds);
  auto add = [&](const char* name) {
    return Ref<AudioSource>(&Object::create(name, &sounds).addComponent<AudioSource>());
  };
  auto& manager = sounds.addComponent<Zorvat::RudezaGame::GamePlaySoundManager>();
  manager.MainMenuBG = add("MainMenuBG");
  manager.PlayerMusic = add("PlayerMusic");
  manager.PlayerAmbience = add("PlayerAmbience");
  // The state on arriving from the menu: its music is current and playing, so the scene start has
  // something to stop and replace.
  manager.backgroundMusic = manager.MainMenuBG;
  manager.MainMenuBG->play();
  // The flag lives outside the scene and decides whether the music may start. Clearing it stands
  // for a new visit; the load below sets it again.
  ModeHandler::OnetimePlayerAmbience = false;
  h().app().loadSceneNow("GamePlay");
  h().runFrames(1);
  EXPECT_EQ(manager.backgroundMusic.get(), manager.PlayerMusic.get());
  EXPECT_TRUE(manager.PlayerMusic->isPlaying());
  EXPECT_TRUE(manager.PlayerAmbience->isPlaying());
  EXPECT_FALSE(manager.MainMenuBG->isPlaying());
  EXPECT_TRUE(ModeHandler::OnetimePlayerAmbience);

  // A second start in the same visit leaves the music alone.
  manager.backgroundMusic = manager.MainMenuBG;
  h().app().loadSceneNow("GamePlay");
  h().runFrames(1);
  // The flag is still set, so the second load does not put the walking music back.
  EXPECT_EQ(manager.backgroundMusic.get(), manager.MainMenuBG.get());
}

TEST_F(OpenWorld, EachVisitOpensOnTheObjectivePanelWhoseCloseSwapsTheMediumRectForTheBanners) {
  open();
  h().app().loadSceneNow("GamePlay");  // a visit as the player finds it
  h().runFrames(1);
  EXPECT_TRUE(shown(lm().GameObjectivePanel));
  Button& pause = *named("PauseButton").getComponent<Button>();
  EXPECT_FALSE(pause.tappable()) << "the panel covers the HUD";
  // Counted after the panel is up, so only the ad calls made by closing it are compared.
  const int mrecs = adCount("mrec"), banners = adCount("banner");
  ASSERT_TRUE(tap("onGameObjectiveClose"));
  EXPECT_FALSE(shown(lm().GameObjectivePanel));
  EXPECT_TRUE(pause.tappable());
  EXPECT_EQ(adCount("banner"), banners + 2);  // one for the hide, one for the show
  EXPECT_EQ(adCount("mrec"), mrecs);
}

}  // namespace
}  // namespace gameplay_tests
