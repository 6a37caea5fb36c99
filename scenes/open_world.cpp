#include "scenes/open_world.h"

#include <string>
#include <vector>

#include "gameplay/cam_data.h"
#include "gameplay/dog_controller.h"
#include "gameplay/dummy_car.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/player_car.h"
#include "gameplay/touch_input_button.h"
#include "missions/path_drawer.h"
#include "platform/character.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/car_body.h"
#include "scenes/coin_pickups.h"
#include "scenes/gameplay_missions.h"
#include "scenes/gameplay_refills.h"
#include "scenes/kit.h"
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
    return car;
  }};
}

}  // namespace

void buildOpenWorld() {
  Object& hub = Object::create("LevelManager");
  auto& lm = hub.addComponent<LevelManager>();
  Object& modeObject = Object::create("ModeHandler");
  auto& mode = modeObject.addComponent<ModeHandler>();
  lm.CarSettings = &VehicleSettings::instance();
  mode.CarSettings = &VehicleSettings::instance();

  // Environment and the parked cars of the world.
  Object& env = Object::create("Env");
  env.setActive(false);  // the level manager switches it on
  lm.Env = env;
  for (int i = 0; i < 3; ++i) {
    Object& marker = Object::create("dummyCarMarker" + std::to_string(i));
    marker.transform().setPositionAndRotation(kMarkers[i], Quat::euler(0, kMarkerHeading, 0));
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

  // The walking character, its camera, its controls and the dog.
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
  Object& dog = Object::create("Dog");
  dog.transform().setPosition(kPlayerStart + Vec3{1.5f, 0, 0});
  auto& companion = dog.addComponent<dogController>();
  lm.Dog = dog;
  mode.Animal = companion;
  Object& path = Object::create("Path");
  path.addComponent<LineRenderer>();
  auto& route = path.addComponent<PathDrawer>();
  route.player = corvin;
  mode.Path = route;

  // Traffic.
  Object& traffic = Object::create("trafic");
  auto& spawner = traffic.addComponent<TrafficSpawner>();
  spawner.waypoints = kTrafficLoop;
  for (int m = 0; m < kTrafficModels; ++m) spawner.carTemplates.push_back(trafficCar(m));
  spawner.mainCamera = walkCam;
  lm.trafic = traffic;
  lm.Spawner = spawner;
  mode.Spawner = spawner;

  // The car camera rig, off until a car is entered.
  Object& rig = Object::create("_carCamera");
  rig.setTag(world::kMainCameraTag);
  auto& vehicleCam = rig.addComponent<VehicleCamera>();
  auto& driveCam = rig.addComponent<Camera>();
  rig.setActive(false);
  lm._carCamera = rig;
  lm.car_camera = vehicleCam;
  lm.DriveCamera = driveCam;
  mode.vehicleCam = vehicleCam;

  // Pictures the buttons take.
  Object& sprites = Object::create("Sprites");
  sprites.setActive(false);
  lm.GetinCarPng = image(sprites, "GetinCarPng", "GetInCar");
  lm.carSwitchPng = image(sprites, "carSwitchPng", "SwitchCar");
  lm.GetOutCarPng = image(sprites, "GetOutCarPng", "GetOutCar");
  lm.LowDamagePngCar = image(sprites, "LowDamagePngCar", "LowDamageCar");

  // The HUD: the buttons shown on foot next to a parked car, and the driving HUD.
  Object& canvas = Object::create("GameplayCanvas");
  canvas.addComponent<Canvas>();
  Ref<ModeHandler> handler(&mode);
  auto getIn = bindRef(handler, &ModeHandler::SwitchControll, true);
  Button& getin = button(canvas, "GetinBtn", "", getIn, false);
  lm.GetinBtn = getin.object();
  mode.CarEnterAdText = child(getin.object(), "CarEnterAdText", false);
  mode.CarEnterVipText = child(getin.object(), "CarEnterVipText", false);

  Object& hud = child(canvas, "VehicleUIComponents", false);
  lm.VehicleUIComponents = hud;
  // A switch only makes sense from a car: it goes with the driving HUD.
  Button& switchCar = button(hud, "SwitchCarBtn", "", getIn, false);
  child(switchCar.object(), "Label").addComponent<Text>().setText("Switch");
  image(switchCar.object(), "Icon");
  lm.SwitchCarBtn = switchCar.object();
  Button& getout =
      button(hud, "GetOutBtn", "", bindRef(handler, &ModeHandler::SwitchControll, false), false);
  lm.GetOutBtn = getout.object();
  lm.FuelBar = image(hud, "FuelBar", "Fuel");
  lm.DamageBar = image(hud, "DamageBar", "Damage");
  lm.SpeedFill = image(hud, "SpeedFill", "Speed");
  lm.SpeedFill->setFillAmount(0);
  lm.NosFill = image(hud, "NosFill", "Nos");
  Object& lowFuel = child(hud, "LowFuel");
  lowFuel.addComponent<Image>().sprite = "LowFuel";
  auto& lowFuelAnim = lowFuel.addComponent<Animator>();
  lowFuelAnim.setEnabled(false);
  lm.lowFuelAnim = lowFuelAnim;
  Object& lowDamage = child(hud, "LowDamage");
  lowDamage.addComponent<Image>().sprite = "LowDamage";
  auto& lowDamageAnim = lowDamage.addComponent<Animator>();
  lowDamageAnim.setEnabled(false);
  lm.lowDamageAnim = lowDamageAnim;
  lm.FuelWarning = child(hud, "FuelWarning", false);
  lm.DamageWarning = child(hud, "DamageWarning", false);
  Ref<LevelManager> level(&lm);
  button(hud, "NosButton", "Nos", bindRef(level, &LevelManager::NosInput));
  Object& nosCount = child(hud, "CarNosCounterText");
  nosCount.addComponent<Text>().setText(std::to_string(lm.NosCounter));
  lm.CarNosCounterText = nosCount.getComponent<Text>();
  Object& nosAd = child(hud, "CarNosAdText", false);
  nosAd.addComponent<Text>().setText("Watch Ad for NOS");
  lm.CarNosAdText = nosAd;
  lm.CarRampPng = child(hud, "CarRampPng", false);
  lm.RampButton = child(hud, "RampButton");
  lm.JumpButton = child(hud, "JumpButton");

  Object& controls = child(canvas, "carController", false);
  auto& touch = controls.addComponent<TouchControls>();
  holdButton(controls, "Throttle", touch.throttle, lm.DriveBtns);
  holdButton(controls, "Brake", touch.brake, lm.DriveBtns);
  holdButton(controls, "EBrake", touch.handbrake, lm.DriveBtns);
  holdButton(controls, "Left", touch.steerLeft, lm.DriveBtns);
  holdButton(controls, "Right", touch.steerRight, lm.DriveBtns);
  lm.carController = controls;

  // Effects the mode swaps between their on-foot and in-car versions.
  Object& effects = Object::create("Effects");
  lm.MoneyAnim = child(effects, "MoneyAnim", false);
  lm.MoneyParticle = child(effects, "MoneyParticle", false);
  lm.MoneyParticleCar = child(effects, "MoneyParticleCar", false);
  lm.nosParticles = child(effects, "nosParticles", false);
  lm.nosParticlesCar = child(effects, "nosParticlesCar", false);

  // Popups and panels.
  Object& adPanel = child(canvas, "AdPannel", false);
  lm.AdPannel = adPanel;
  Object& fuelPopup = child(adPanel, "AdPopupFuel", false);
  lm.AdPopupFuel = fuelPopup;
  child(fuelPopup, "Title").addComponent<Text>().setText("Out of Fuel");
  lm.FuelFillPng = image(fuelPopup, "FuelFillPng", "Fuel");
  lm.ContinueFuel = child(fuelPopup, "ContinueFuel", false);
  Object& damagePopup = child(adPanel, "AdPopupDamage", false);
  lm.AdPopupDamage = damagePopup;
  child(damagePopup, "Title").addComponent<Text>().setText("Car Damaged");
  lm.DamageFillPng = image(damagePopup, "DamageFillPng", "Damage");
  lm.ContinueDamage = child(damagePopup, "ContinueDamage", false);
  lm.AdNotready = child(adPanel, "AdNotready", false);

  Object& pause = child(canvas, "PauseScreen", false);
  lm.PauseScreen = pause;
  for (int i = 0; i < 3; ++i) {
    mode.GraphicsPressBtns.emplace_back(&child(pause, "GraphicsPress" + std::to_string(i)));
    mode.ControlsPressBtns.emplace_back(&child(pause, "ControlsPress" + std::to_string(i)));
  }
  mode.HomeButton = child(pause, "HomeButton");
  lm.GameObjectivePanel = child(canvas, "GameObjectivePanel", false);
  lm.WastedPanelPlayer = child(canvas, "WastedPanelPlayer", false);
  lm.WastedPanelCar = child(canvas, "WastedPanelCar", false);
  lm.WastedPanel = lm.WastedPanelPlayer;
  lm.WastedCameraPlayer = child(corvin, "WastedCameraPlayer", false);
  lm.WastedCameraCar = child(rig, "WastedCameraCar", false);
  lm.WastedCamera = lm.WastedCameraPlayer;
  lm.BlackScreen = child(canvas, "BlackScreen", false);
  lm.Cutscene = Object::create("Cutscene");
  lm.Cutscene->setActive(false);
  addMissions(lm, canvas, route);
  addRefillsAndWasted(lm, mode);
  addCoinPickups();

  mode.interstitialBool = kEntryAdLabel;
  lm.SpawnDummyVehicles();
}

}  // namespace scenes
