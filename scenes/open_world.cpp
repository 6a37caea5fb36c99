#include "scenes/open_world.h"

#include <string>
#include <vector>

#include "gameplay/cam_data.h"
#include "gameplay/dog_controller.h"
#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/player_car.h"
#include "missions/path_drawer.h"
#include "platform/character.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/car_body.h"
#include "scenes/coin_pickups.h"
#include "scenes/driving_extras.h"
#include "scenes/gameplay_hud.h"
#include "scenes/gameplay_missions.h"
#include "scenes/gameplay_refills.h"
#include "scenes/gameplay_world.h"
#include "scenes/kit.h"
#include "scenes/offers.h"
#include "scenes/parking_spots.h"
#include "scenes/pause_radio.h"
#include "scenes/rating_popup.h"
#include "scenes/speed_cameras.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::CamData;
using Zorvat::RudezaGame::DummyCar;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;
using Zorvat::RudezaGame::PlayerCar;

namespace scenes {

namespace {

// Cars: top speed and camera grow with the id; the last three are locked and
// come with an offer each.
constexpr float kBaseTopSpeed = 140;  // km/h, car 0
constexpr float kTopSpeedStep = 10;
constexpr float kBaseCamDistance = 6;
constexpr float kCamDistanceStep = 0.2f;
constexpr float kBaseCamHeight = 2;
constexpr float kCamHeightStep = 0.1f;
constexpr float kFarCamDistance = 8.5f;
constexpr float kFarCamHeight = 3;
constexpr float kCamPitch = 11.5f;
// A car's weight, so that the jump's and stunts' impulses give a hop.
constexpr float kCarMass = 1500;  // kg
// Parked cars show the ad label on the get-in button.
constexpr bool kEntryAdLabel = true;

// Exit points beside the doors and behind the car (the fall-back).
constexpr Vec3 kExitLeft{-2.2f, 0, 0};
constexpr Vec3 kExitRight{2.2f, 0, 0};
constexpr Vec3 kExitBehind{0, 0, -4};
// The zone around a parked car in which the get-in button shows.
constexpr Vec3 kParkedReach{6, 2.5f, 8};
constexpr Vec3 kCarBody{1.8f, 1.4f, 4.2f};

// Where the player starts, the three parking markers, and the cars that
// always stand parked in the world (id, position, heading in degrees).
constexpr Vec3 kPlayerStart{0, 0, 0};
const Vec3 kMarkers[] = {{6, 0, 14}, {-12, 0, 30}, {14, 0, 42}};
constexpr float kMarkerHeading = 90;
struct Parked {
  int id;
  Vec3 position;
  float heading;
};
// Car 5 stands across the east road from the start.
const Parked kWorldCars[] = {{4, {-20, 0, 8}, 0}, {5, {56, 0, 100}, 180}, {8, {-30, 0, 60}, 90}};

// The traffic loop: a rectangle of road around the start, driven anticlockwise.
const std::vector<Vec3> kTrafficLoop = {{40, 0, -40},   {40, 0, 40},    {40, 0, 120},
                                        {-40, 0, 120},  {-120, 0, 120}, {-120, 0, 40},
                                        {-120, 0, -40}, {-40, 0, -40}};
constexpr int kTrafficModels = 3;
constexpr float kTrafficSpeed = 9;  // m/s

float topSpeed(int id) {
  return kBaseTopSpeed + kTopSpeedStep * static_cast<float>(id);
}

Template drivableCar(int id) {
  return Template{[id]() -> Object& {
    CarSetup setup;
    setup.maximumSpeed = topSpeed(id);
    setup.size = kCarBody;
    setup.mass = kCarMass;
    setup.tag = world::kPlayerTag;
    setup.layer = world::kPlayerCarLayer;
    Object& car = buildArcadeCar("PlayerCar" + std::to_string(id), setup);
    auto& body = car.addComponent<PlayerCar>();
    body.corvinPosLeft = point(car, "ExitLeft", kExitLeft);
    body.corvinPosRight = point(car, "ExitRight", kExitRight);
    body.corvinPos = point(car, "ExitBehind", kExitBehind);
    addCarBody(car, body, id);
    return car;
  }};
}

Template parkedCar(int id) {
  return Template{[id]() -> Object& {
    Object& car = Object::create("ParkedCar" + std::to_string(id));
    triggerBox(car, kParkedReach);
    solidBox(child(car, "Body"), kCarBody);
    auto& parked = car.addComponent<DummyCar>();
    parked.id = id;
    parked.Arrow = child(car, "Arrow");
    parked.Light = child(car, "Light");
    parked.IsPurchasable = world::offerCar(id);
    parked.InappId = world::offerIdOf(id);
    return car;
  }};
}

Template trafficCar(int model) {
  return Template{[model]() -> Object& {
    Object& car = buildTrafficCar("TrafficCar" + std::to_string(model));
    car.setLayer(world::kTrafficLayer);
    car.getComponent<TrafficCar>()->cruiseSpeed = kTrafficSpeed;
    addTrafficCarParts(car, model);
    return car;
  }};
}

// Environment and the parked cars of the world.
void addCars(LevelManager& lm, ModeHandler& mode) {
  Object& env = Object::create("Env");
  env.setActive(false);  // the level manager switches it on
  lm.Env = env;
  for (int i = 0; i < 3; ++i) {
    Object& marker = placeFacing("dummyCarMarker" + std::to_string(i), kMarkers[i], kMarkerHeading);
    lm.dummyCarMarker.emplace_back(&marker);
  }
  for (int id = 0; id < world::kCarCount; ++id) {
    lm.cars.push_back(drivableCar(id));
    lm.dummyCars.push_back(parkedCar(id));
    CamData cam;
    cam.DefaultCamDistance = kBaseCamDistance + kCamDistanceStep * static_cast<float>(id);
    cam.DefaultCamHeight = kBaseCamHeight + kCamHeightStep * static_cast<float>(id);
    cam.NewCamDistance = kFarCamDistance;
    cam.NewCamHeight = kFarCamHeight;
    cam.TpsPitch = kCamPitch;
    mode.CarCams.push_back(cam);
  }
  lm.FreedummyCars = {parkedCar(1), parkedCar(2), parkedCar(3)};
  for (const Parked& p : kWorldCars)
    instantiate(lm.dummyCars[p.id], p.position, Quat::euler(0, p.heading, 0));
}

// The walking character, its camera, its controls and the dog.
Object& addWalker(LevelManager& lm, ModeHandler& mode) {
  Object& corvin = buildWalkingCharacter("Corvin");
  corvin.setLayer(world::kWalkerLayer);
  corvin.transform().setPosition(kPlayerStart);
  lm.Corvin = corvin;
  Object& walkCamObject = point(corvin, "corvinCamera", {0, 2.5f, -5});
  walkCamObject.setTag(world::kMainCameraTag);
  auto& walkCam = walkCamObject.addComponent<Camera>();
  lm.corvinCamera = walkCamObject;
  lm.WalkCamera = walkCam;
  Object& corvinUi = Object::create("corvinUi");
  corvinUi.addComponent<Canvas>();
  child(corvinUi, "Joystick").addComponent<Image>().sprite = "Joystick";
  lm.corvinUi = corvinUi;
  Object& dog = place("Dog", kPlayerStart + Vec3{1.5f, 0, 0});
  auto& companion = dog.addComponent<dogController>();
  lm.Dog = dog;
  mode.Animal = companion;
  Object& path = Object::create("Path");
  path.addComponent<LineRenderer>();
  auto& route = path.addComponent<PathDrawer>();
  route.player = corvin;
  mode.Path = route;
  return corvin;
}

// Traffic on its loop, spawned around the walking camera.
void addTraffic(LevelManager& lm, ModeHandler& mode) {
  Object& traffic = Object::create("trafic");
  auto& spawner = traffic.addComponent<TrafficSpawner>();
  spawner.waypoints = kTrafficLoop;
  for (int m = 0; m < kTrafficModels; ++m) {
    spawner.carTemplates.push_back(trafficCar(m));
    mode.DestroyedVehilces.push_back(wreckTemplate(m));
  }
  spawner.mainCamera = lm.WalkCamera;
  lm.trafic = traffic;
  lm.Spawner = spawner;
  mode.Spawner = spawner;
}

// The car camera rig, off until a car is entered.
Object& addCarCamera(LevelManager& lm, ModeHandler& mode) {
  Object& rig = Object::create("_carCamera");
  rig.setTag(world::kMainCameraTag);
  auto& vehicleCam = rig.addComponent<VehicleCamera>();
  auto& driveCam = rig.addComponent<Camera>();
  rig.setActive(false);
  lm._carCamera = rig;
  lm.car_camera = vehicleCam;
  lm.DriveCamera = driveCam;
  mode.vehicleCam = vehicleCam;
  return rig;
}

// Effects the mode swaps between their on-foot and in-car versions.
void addEffects(LevelManager& lm) {
  Object& effects = Object::create("Effects");
  lm.MoneyAnim = child(effects, "MoneyAnim", false);
  lm.MoneyParticle = child(effects, "MoneyParticle", false);
  lm.MoneyParticleCar = child(effects, "MoneyParticleCar", false);
  lm.nosParticles = child(effects, "nosParticles", false);
  lm.nosParticlesCar = child(effects, "nosParticlesCar", false);
}

}  // namespace

void buildOpenWorld() {
  Object& hub = Object::create("LevelManager");
  auto& lm = hub.addComponent<LevelManager>();
  Object& modeObject = Object::create("ModeHandler");
  auto& mode = modeObject.addComponent<ModeHandler>();
  lm.CarSettings = &VehicleSettings::instance();
  mode.CarSettings = &VehicleSettings::instance();

  // In this order: objects are created, and so updated, as they come.
  addCars(lm, mode);
  Object& walker = addWalker(lm, mode);
  addTraffic(lm, mode);
  Object& carRig = addCarCamera(lm, mode);
  Object& canvas = addHud(lm, mode);
  addEffects(lm);
  addPopups(lm, canvas, walker, carRig);
  MissionSystem& missions = addMissions(lm, canvas, *mode.Path);
  addRatingPopup(canvas);
  addRefillsAndWasted(lm, mode);
  addCoinPickups();
  addSpeedCameras(lm, mode, canvas);
  addWorld(lm, mode, canvas);
  addDrivingExtras(lm, mode, canvas, walker);
  addParkingSpots(missions, canvas);
  addOffers(canvas);
  addPauseAndRadio(lm, mode, canvas);

  mode.interstitialBool = kEntryAdLabel;
  lm.SpawnDummyVehicles();
}

}  // namespace scenes
