#include "scenes/gameplay_world.h"

#include <functional>
#include <string>

#include "gameplay/dog_controller.h"
#include "gameplay/dummy_animal.h"
#include "gameplay/level_manager.h"
#include "gameplay/mode_handler.h"
#include "gameplay/traffic_interactions.h"
#include "gameplay/world_components.h"
#include "gameplay/world_space_ui.h"
#include "missions/advanced_curved_path_arrow_spawner.h"
#include "missions/map_line.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "scenes/baked_navmesh.h"
#include "scenes/kit.h"
#include "shell/world.h"

using namespace platform;
using Zorvat::RudezaGame::LevelManager;
using Zorvat::RudezaGame::ModeHandler;

namespace scenes {

namespace {

// Traffic: the trigger reaches a little past the body so a hard hit is seen
// before the bodies meet; the look-ahead starts inside it, at the front.
constexpr Vec3 kTrafficBody{1.8f, 1.4f, 4.2f};
constexpr float kHitMargin = 0.5f;
constexpr Vec3 kLookAhead{0, 0.7f, 2.3f};
constexpr int kBlockingLayers = 1 << world::kPlayerCarLayer | 1 << world::kWalkerLayer |
                                1 << world::kTrafficLayer | 1 << world::kBarrierLayer;
// Heavy enough that the wreck's impulse tips it up rather than launches it.
constexpr float kWreckMass = 1500;

// Pets: the idle animals stand a little off the start; the ball rolls to a
// stop within the dog's reach.
const Vec3 kIdleAnimals[] = {{-8, 0, 4}, {10, 0, 4}};
constexpr Vec3 kIdleReach{6, 2, 6};  // the walker stops 2.5 m off what it walks to
constexpr float kBallRadius = 0.12f;
constexpr float kBallDrag = 1.5f;  // per second

// The world components and the markers of the world-space UI, south of the
// start by the barrier.
constexpr Vec3 kLookSign{-6, 0, -8};
constexpr Vec3 kSpinningHazard{-24, 0, -20};
constexpr Vec3 kSinkingCanvas{4, 2, -6};
constexpr Vec3 kScalingMarkerStand{-4, 0, -6};  // the marker moves about its stand
constexpr Vec3 kDistanceCanvas{0, 2, -8};

// Arrow trails: seen this far beyond where they fade out.
constexpr float kTrailView = 30;
const Vec3 kStartTrail[] = {{1, 0, 3}, {3, 0, 7}, {5, 0, 11}};

// The map line runs over the ground; it hides once the character stands at
// the car, which is wider than the default 2 m: the walker stops beside it.
constexpr float kMapLineStop = 3;
// The mesh keeps the car's half-width off the barriers, the water and edges;
// metre cells are fine enough for a route line over a 600 m world.
constexpr float kNavAgentRadius = kTrafficBody.x * 0.5f;
constexpr float kNavCell = 1;

Template ballTemplate() {
  return Template{[]() -> Object& {
    Object& ball = Object::create("Ball");
    ball.setLayer(kIgnoreRaycastLayer);
    auto& body = ball.addComponent<Rigidbody>();
    body.drag = kBallDrag;
    auto& shape = ball.addComponent<SphereCollider>();
    shape.radius = kBallRadius;
    shape.center = {0, kBallRadius, 0};
    return ball;
  }};
}

Template arrowTemplate() {
  return Template{[]() -> Object& {
    Object& arrow = Object::create("Arrow");
    Material& look = child(arrow, "ArrowMesh").addComponent<Renderer>().material();
    look.shader = "Transparent";
    look.color = {1, 0.8f, 0, 1};
    return arrow;
  }};
}

// The companion set-up every pet shares.
void setUpPet(dogController& pet, int id, Object& walker, const Ref<Animator>& walkerAnim) {
  Object& o = pet.object();
  pet.Id = id;
  pet.player = walker;
  pet.playerAnim = walkerAnim;
  pet.dogAnimator =
      o.getComponent<Animator>() ? o.getComponent<Animator>() : &o.addComponent<Animator>();
  auto& bark = child(o, "Bark").addComponent<AudioSource>();
  bark.clip = "Bark";
  pet.dogSound = bark;
  pet.ballTemplate = ballTemplate();
}

void addPets(LevelManager& lm, ModeHandler& mode, Object& canvas) {
  Object* walker = lm.Corvin.get();
  Object* firstDog = lm.Dog.get();
  dogController* first = mode.Animal.get();
  if (!walker || !firstDog || !first) return;
  Ref<Animator> walkerAnim = &walker->addComponent<Animator>();
  setUpPet(*first, 0, *walker, walkerAnim);
  mode.Animals = {firstDog};
  mode.DummyAnimals = {nullptr};  // the first dog has no idle animal
  for (int id = 1; id < kPets; ++id) {
    const std::string n = std::to_string(id);
    Object& pet = place("Pet" + n, firstDog->transform().position());
    pet.setActive(false);  // only the current companion is active
    setUpPet(pet.addComponent<dogController>(), id, *walker, walkerAnim);
    mode.Animals.emplace_back(&pet);
    Object& idle = place("IdleAnimal" + n, kIdleAnimals[id - 1]);
    triggerBox(idle, kIdleReach);
    idle.addComponent<DummyAnimal>().AnimalId = id;
    mode.DummyAnimals.emplace_back(&idle);
  }

  Object* onFoot = lm.corvinUi.get();
  button(onFoot ? *onFoot : canvas, "ThrowBtn", bindRef(&mode, &ModeHandler::Throw));
  mode.AnimalShiftBtn =
      button(canvas, "AnimalShiftBtn", bindRef(&mode, &ModeHandler::GetAnimal), false).object();
}

void addWorldComponents(LevelManager& lm) {
  place("LookSign", kLookSign).addComponent<playerLook>();
  place("SpinningHazard", kSpinningHazard).addComponent<moveObstacle>();
  for (const Ref<Camera>& camera : {lm.WalkCamera, lm.DriveCamera})
    if (camera) camera->object().addComponent<CullDistance>();

  place("SinkingCanvas", kSinkingCanvas).addComponent<AdjustCanvasPosition>();
  Object& stand = place("ScalingMarkerStand", kScalingMarkerStand);
  auto& scaling =
      Object::create("ScalingMarker", &stand).addComponent<CanvasDistanceAdjusterWithScale>();
  Object& marker = scaling.object();
  marker.transform().setLocalPosition(scaling.defaultLocalPosition);
  child(marker, "Png").addComponent<Image>().sprite = "Marker";
  Object& canvas = place("DistanceCanvas", kDistanceCanvas);
  canvas.addComponent<Canvas>();
  Object& label = child(canvas, "DistanceLabel");
  label.addComponent<Image>().sprite = "ParkHere";
  label.addComponent<DistanceAdjuster>().canvasTarget = canvas;
}

void addRoutes(LevelManager& lm) {
  Object& trails = Object::create("ArrowTrails");
  std::vector<Object*> points;
  for (size_t i = 0; i < std::size(kStartTrail); ++i)
    points.push_back(&place("StartTrailPoint" + std::to_string(i), kStartTrail[i], &trails));
  Object& start = addArrowTrail(trails, "ArrowTrailStart", points);
  start.getComponent<AdvancedCurvedPathArrowSpawner>()->cameraPos = lm.corvinCamera;

  Object& line = Object::create("MapLine");
  line.addComponent<LineRenderer>().material().shader = "MapLine";
  auto& map = line.addComponent<MapLine>();
  map.startPoint = lm.Corvin;
  if (!lm.dummyCarMarker.empty()) map.endPoint = lm.dummyCarMarker.front();
  map.stopDistance = kMapLineStop;
  map.groundLayer = 1 << world::kGroundLayer;

  Object& mesh = Object::create("NavMesh");
  auto& surface = mesh.addComponent<NavMeshSurface>();
  surface.agentRadius = kNavAgentRadius;
  surface.cellSize = kNavCell;
  surface.baked = bakedOpenWorldMesh();
  surface.walkable.emplace_back(findObjectIncludingInactive("Ground"));
  for (const char* solid : {"Barrier", "Bollard", "Water"})
    surface.obstacles.emplace_back(findObjectIncludingInactive(solid));
}

}  // namespace

void addTrafficCarParts(Object& car, int model) {
  triggerBox(car, kTrafficBody + Vec3{2, 2, 2} * kHitMargin);
  car.addComponent<Collisions>().CarId = model;
  Object& front = child(car, "AiCollisionCheck");
  front.transform().setLocalPosition(kLookAhead);
  auto& check = front.addComponent<AiCollisionCheck>();
  check.car = car.getComponent<TrafficCar>();
  check.CollisionLayers = kBlockingLayers;
}

Template wreckTemplate(int model) {
  return Template{[model]() -> Object& {
    Object& wreck = Object::create("Wreck" + std::to_string(model));
    wreck.setLayer(world::kTrafficLayer);
    wreck.addComponent<Rigidbody>().mass = kWreckMass;
    solidBox(wreck, kTrafficBody);
    wreck.addComponent<DestroyedVehicle>();
    return wreck;
  }};
}

Object& addArrowTrail(Object& parent, const std::string& name,
                      const std::vector<Object*>& waypoints) {
  Object& trail = child(parent, name);
  auto& spawner = trail.addComponent<AdvancedCurvedPathArrowSpawner>();
  for (Object* w : waypoints) spawner.waypoints.emplace_back(w);
  spawner.arrowTemplate = arrowTemplate();
  spawner.DesiredView = kTrailView;
  return trail;
}

void addWorld(LevelManager& lm, ModeHandler& mode, Object& canvas) {
  addPets(lm, mode, canvas);
  Object& blast = Object::create("Explosion");
  blast.setActive(false);
  mode.DestructionParticles = blast;
  addWorldComponents(lm);
  addRoutes(lm);
}

}  // namespace scenes
