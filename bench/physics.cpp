// Physics steps with moving cars among static colliders, and rays, as the
// open world grows: what a step costs with 0 / 1,600 / 6,400 static
// colliders, how it grows from 15 to 240 cars, and a ray among 16 or 6,400.
// Every case reports its heap allocations a step (there should be none).
#include "platform/physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/recorder.h"
#include "platform/app.h"

namespace {

using namespace platform;

constexpr float kStep = 0.02f;   // one fixed step a frame
constexpr float kField = 400;    // m, the square the statics cover
constexpr float kCarSpeed = 12;  // m/s
constexpr float kRayLength = 5;  // every ray the game casts is 5 m long
constexpr int kWarmSteps = 50;

// Drives its body along x at a steady speed and wraps round the field, as
// traffic does on a long road.
struct Driver : Component {
  void fixedUpdate() override {
    auto* body = getComponent<Rigidbody>();
    body->velocity = {kCarSpeed, body->velocity.y, 0};
    Vec3 at = transform().position();
    if (at.x > kField / 2) transform().setPosition({at.x - kField, at.y, at.z});
  }
};

int side(int statics) {
  return static_cast<int>(std::lround(std::sqrt(static_cast<double>(statics))));
}

// A grid of boxes over the field (kerbs, posts, zones), one in four solid,
// the rest triggers. Cars drive the lanes between its rows: near them, never
// touching, which is what most of a city's colliders are to a car.
void addStatics(int count, float field) {
  if (count <= 0) return;
  const int n = side(count);
  const float spacing = field / static_cast<float>(n);
  for (int i = 0; i < n * n; ++i) {
    Object& o = Object::create("Static");
    o.transform().setPosition({static_cast<float>(i % n) * spacing - field / 2, 0,
                               static_cast<float>(i / n) * spacing - field / 2});
    auto& box = o.addComponent<BoxCollider>();
    box.size = {1, 2, 1};
    box.center = {0, 1, 0};
    box.isTrigger = i % 4 != 0;
  }
}

// Cars spread over 40 lanes (those of the 1,600 grid lie among the 6,400's
// too), evenly along each.
void addCars(int count) {
  constexpr int kLanes = 40;
  const float laneSpacing = kField / kLanes;
  const int perLane = (count + kLanes - 1) / kLanes;
  for (int i = 0; i < count; ++i) {
    const int lane = (i * 7) % kLanes;  // scattered, not one lane after the other
    const int slot = i / kLanes;
    Object& car = Object::create("Car");
    car.addComponent<Driver>();
    car.transform().setPosition({static_cast<float>(slot) * kField / static_cast<float>(perLane) -
                                     kField / 2 + static_cast<float>(lane) * 1.3f,
                                 0, (static_cast<float>(lane) + 0.25f) * laneSpacing - kField / 2});
    car.addComponent<Rigidbody>();
    auto& box = car.addComponent<BoxCollider>();
    box.size = {4.2f, 1.4f, 1.8f};  // along x, its way
    box.center = {0, 0.7f, 0};
  }
}

struct World {
  World(int statics, int cars, float field = kField) {
    scenes.add("Bench", 0, [=] {
      addStatics(statics, field);
      addCars(cars);
    });
    app.loadSceneNow(0);
    for (int i = 0; i < kWarmSteps; ++i) app.step(kStep);
  }
  SceneRegistry scenes;
  App app{{&scenes, nullptr, 1}};
};

std::map<std::string, double> g_allocs;

void record(benchmark::State& state, const std::string& name, long long allocsBefore) {
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  g_allocs[name] = bench::allocationsPerIteration(state, allocsBefore, "allocs_per_step");
}

void BM_Step(benchmark::State& state) {
  const int statics = static_cast<int>(state.range(0));
  const int cars = static_cast<int>(state.range(1));
  World world(statics, cars);
  const long long before = bench::allocations();
  for (auto _ : state) world.app.step(kStep);
  record(state, "step/" + std::to_string(statics) + "/" + std::to_string(cars), before);
}

// Horizontal rays at car height from points spread over the field, 5 m long,
// among statics over a field of the given side (m).
void BM_Ray(benchmark::State& state) {
  const float field = static_cast<float>(state.range(1));
  World world(static_cast<int>(state.range(0)), 0, field);
  std::vector<Vec3> origins, directions;
  for (int i = 0; i < 1024; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;
    const float r = field * 0.475f * std::sqrt((static_cast<float>(i) + 0.5f) / 1024.0f);
    origins.push_back({r * std::cos(a), 1, r * std::sin(a)});
    directions.push_back({std::cos(a * 3), 0, std::sin(a * 3)});
  }
  size_t k = 0;
  long long hits = 0;
  const long long before = bench::allocations();
  for (auto _ : state) {
    hits += Physics::raycast(origins[k], directions[k], kRayLength) ? 1 : 0;
    k = (k + 1) % origins.size();
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  bench::allocationsPerIteration(state, before, "allocs_per_ray");
}

BENCHMARK(BM_Step)->Args({0, 15})->Args({1600, 15})->Args({6400, 15})->Args({1600, 240});
// 16 statics at the 6,400's spacing (5 m, a 20 m field), and spread over the
// same 400 m field.
BENCHMARK(BM_Ray)->Args({16, 20})->Args({16, 400})->Args({6400, 400});

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  std::printf("\n");
  if (const double r = recorder.ratio("BM_Step/6400/15", "BM_Step/0/15"))
    std::printf("step, 6,400 statics / no statics (15 cars):        %5.2f   (target <= 1.5)\n", r);
  if (const double r = recorder.ratio("BM_Step/1600/15", "BM_Step/0/15"))
    std::printf("step, 1,600 statics / no statics (15 cars):        %5.2f\n", r);
  if (const double r = recorder.ratio("BM_Step/1600/240", "BM_Step/1600/15"))
    std::printf("per-car cost, 240 cars / 15 cars (1,600 statics):  %5.2f   (target <= 1.3)\n",
                r * 15 / 240);
  if (const double r = recorder.ratio("BM_Ray/6400/400", "BM_Ray/16/20"))
    std::printf("ray, 6,400 colliders / 16, as dense:               %5.2f   (target <= 3)\n", r);
  if (const double r = recorder.ratio("BM_Ray/6400/400", "BM_Ray/16/400"))
    std::printf("ray, 6,400 colliders / 16 over the same field:     %5.2f\n", r);
  for (const auto& [name, allocs] : g_allocs)
    std::printf("allocations per %-17s %.3f\n", (name + ":").c_str(), allocs);
  return 0;
}
