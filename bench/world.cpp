// The open world's guidance and traffic: the arrow trail's visibility pass
// and the two route lines' steps allocate nothing once running; the traffic
// components' frame cost as the cars go from 10 to 20 to 40 among a fixed
// city of static colliders; and what building the open world's navigation
// mesh costs, cold and shared between loads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/recorder.h"
#include "missions/advanced_curved_path_arrow_spawner.h"
#include "missions/map_line.h"
#include "missions/path_drawer.h"
#include "platform/app.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/traffic.h"
#include "scenes/gameplay_world.h"
#include "scenes/registry.h"

namespace {

using namespace platform;

constexpr float kStep = 0.02f;  // one physics step a frame
constexpr int kWarmFrames = 200;

std::map<std::string, double> g_allocsPerFrame;

// Runs the app's frames as the measured body and reports the allocations.
void measure(benchmark::State& state, App& app, const char* name) {
  for (int i = 0; i < kWarmFrames; ++i) app.step(kStep);
  const long long before = bench::allocations();
  for (auto _ : state) app.step(kStep);
  g_allocsPerFrame[name] = bench::allocationsPerIteration(state, before);
}

Object& at(const std::string& name, Vec3 p, Object* parent = nullptr) {
  Object& o = Object::create(name, parent);
  o.transform().setPosition(p);
  return o;
}

// A 200 m trail of about a hundred arrows and a camera walking along it.
struct Walker : Component {
  void update() override {
    Vec3 p = transform().position();
    p.z = p.z > 200 ? 0 : p.z + 0.2f;
    transform().setPosition(p);
  }
};

void BM_ArrowVisibilityPass(benchmark::State& state) {
  SceneRegistry scenes;
  scenes.add("Trail", 0, [] {
    Object& eye = at("Eye", {0, 2, 0});
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    eye.addComponent<Walker>();
    auto& trail = at("Trail", {}).addComponent<AdvancedCurvedPathArrowSpawner>();
    for (int i = 0; i <= 4; ++i)
      trail.waypoints.emplace_back(&at("Waypoint", {i % 2 ? 6.0f : 0.0f, 0, 50.0f * i}));
    trail.arrowTemplate = Template{[]() -> Object& {
      Object& arrow = Object::create("Arrow");
      Object::create("Mesh", &arrow).addComponent<Renderer>();
      return arrow;
    }};
    trail.cameraPos = eye;
  });
  App app({&scenes, nullptr, 1});
  app.loadSceneNow(0);
  measure(state, app, "BM_ArrowVisibilityPass");
  state.counters["arrows"] = static_cast<double>(
      findObject("Trail")->getComponent<AdvancedCurvedPathArrowSpawner>()->spawnedArrows.size());
}
BENCHMARK(BM_ArrowVisibilityPass);

// A map line and a path drawer over a 200 m square with a wall to go round,
// their ends moving so the route changes.
void BM_RouteLineSteps(benchmark::State& state) {
  SceneRegistry scenes;
  scenes.add("Routes", 0, [] {
    Object& ground = Object::create("Ground");
    Object& floor = at("Floor", {0, -0.5f, 0}, &ground);
    floor.addComponent<BoxCollider>().size = {200, 1, 200};
    Object& solids = Object::create("Solids");
    at("Wall", {0, 0.75f, 0}, &solids).addComponent<BoxCollider>().size = {40, 1.5f, 1};
    auto& surface = Object::create("Surface").addComponent<NavMeshSurface>();
    surface.walkable = {ground};
    surface.obstacles = {solids};
    Object& from = at("From", {0, 0, -40});
    from.addComponent<Walker>();
    Object& to = at("To", {10, 0, 60});
    Object& mapObject = Object::create("MapLine");
    mapObject.addComponent<LineRenderer>();
    auto& map = mapObject.addComponent<MapLine>();
    map.startPoint = from;
    map.endPoint = to;
    Object& pathObject = Object::create("Path");
    pathObject.addComponent<LineRenderer>();
    auto& path = pathObject.addComponent<PathDrawer>();
    path.player = from;
    path.destination = to;
    path.UseDistanceFactor = path.RemoveAfterReach = true;
  });
  App app({&scenes, nullptr, 1});
  app.loadSceneNow(0);
  measure(state, app, "BM_RouteLineSteps");
  state.counters["map_line_points"] =
      findObject("MapLine")->getComponent<LineRenderer>()->positionCount();
}
BENCHMARK(BM_RouteLineSteps);

// Traffic cars with the open world's look-ahead and hard-hit trigger on a
// loop among 1,600 static colliders; the frame time should grow with the
// cars, not with the city.
void BM_TrafficComponents(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  SceneRegistry scenes;
  scenes.add("Traffic", 0, [cars] {
    for (int i = 0; i < 1600; ++i) {
      Object& o = at("Static", {static_cast<float>(i % 40) * 10 - 200, 0,
                                static_cast<float>(i / 40) * 10 - 195});
      auto& box = o.addComponent<BoxCollider>();
      box.size = {1, 2, 1};
      box.isTrigger = i % 4 != 0;
    }
    Object& eye = at("Eye", {0, 50, 0});
    auto& camera = eye.addComponent<Camera>();
    auto& spawner = Object::create("Spawner").addComponent<TrafficSpawner>();
    spawner.mainCamera = camera;
    spawner.maximumActiveVehicles = cars;
    spawner.radius = 1000;
    spawner.minimumSpawnDistance = 0;
    spawner.spacing = 6;
    // Two long lanes between the rows of statics, out and back.
    for (int i = 0; i < 40; ++i) spawner.waypoints.push_back({-195 + i * 10.0f, 0, 0});
    for (int i = 39; i >= 0; --i) spawner.waypoints.push_back({-195 + i * 10.0f, 0, 5});
    spawner.carTemplates.push_back(Template{[]() -> Object& {
      Object& car = buildTrafficCar("TrafficCar");
      car.setLayer(27);
      scenes::addTrafficCarParts(car, 0);
      return car;
    }});
  });
  App app({&scenes, nullptr, 1});
  app.loadSceneNow(0);
  measure(state, app, ("BM_TrafficComponents/" + std::to_string(cars)).c_str());
  state.counters["cars"] = cars;
  state.counters["per_car"] =
      benchmark::Counter(static_cast<double>(cars), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficComponents)->Arg(10)->Arg(20)->Arg(40);

// The open world's mesh built from scratch (the agent's radius nudged each
// time so no shared mesh is found), with 0, 100 or 1,600 extra obstacle
// boxes (2 m boxes 7 m apart, in a square round the middle, under the first
// obstacle root): a build that scales costs about as much for each obstacle.
// Then a load of "GamePlay" that finds the mesh.
void BM_MeshBuildWithObstacles(benchmark::State& state) {
  const int extra = static_cast<int>(state.range(0));
  App app({&scenes::registry(), nullptr, 1});
  app.loadSceneNow("GamePlay");
  auto* surface = findObject("NavMesh")->getComponent<NavMeshSurface>();
  surface->baked = {};  // built, never read from the bake
  Object* root = surface->obstacles.front().get();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(extra))));
  for (int i = 0; i < extra; ++i) {
    const float x = (static_cast<float>(i % side) - static_cast<float>(side - 1) / 2) * 7;
    const float z = (static_cast<float>(i / side) - static_cast<float>(side - 1) / 2) * 7;
    Object& o = at("Obstacle" + std::to_string(i), {x, 1, z}, root);
    o.addComponent<BoxCollider>().size = {2, 2, 2};
  }
  const float radius = surface->agentRadius;
  int i = 0;
  for (auto _ : state) {
    surface->agentRadius = radius + (++i % 2 ? 0.001f : 0);
    if (!surface->build()) state.SkipWithError("no mesh");
  }
}
BENCHMARK(BM_MeshBuildWithObstacles)->Arg(0)->Arg(100)->Arg(1600)->Unit(benchmark::kMillisecond);

void BM_GamePlayLoadSharingTheMesh(benchmark::State& state) {
  App app({&scenes::registry(), nullptr, 1});
  for (auto _ : state) {
    if (!app.loadSceneNow("GamePlay")) state.SkipWithError("no GamePlay scene");
    app.step();  // the surface starts and takes the shared mesh
  }
  state.counters["objects"] = static_cast<double>(app.objects().size());
  state.counters["mesh"] = NavMesh::hasMesh();
}
BENCHMARK(BM_GamePlayLoadSharingTheMesh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  for (const auto& [name, perFrame] : g_allocsPerFrame)
    std::printf("%s: %.3f allocations a frame\n", name.c_str(), perFrame);
  const std::string mesh = "BM_MeshBuildWithObstacles/";
  const double r1 = recorder.ratio(mesh + "100", mesh + "0");
  const double r2 = recorder.ratio(mesh + "1600", mesh + "0");
  if (r1 > 0 && r2 > 0)
    std::printf("mesh: +100/+0 %.2f, +1600/+0 %.2f (targets <= 1.5, <= 4; +0 %.1f ms)\n", r1, r2,
                recorder.time(mesh + "0"));
  return 0;
}
