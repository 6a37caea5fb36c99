// A busy gameplay frame, as the runner plays one: the open world with the
// top tier's 15 traffic cars, the player's car driven round and round, a
// checkpoint mission running with its HUD and guide-arrow trail, and the
// runner's trace attached. Each App::step is timed on its own over a long
// run; the heap allocations of the measured frames are counted (operator new
// and malloc alike). The same frame is measured in the same run without the
// arrow trail, with 40 traffic cars and with none: the trail should cost
// little of the frame, and each car about the same however many there are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#include "app/runner.h"
#include "app/script.h"
#include "bench/alloc_counter.h"
#include "bench/null_stream.h"
#include "missions/advanced_curved_path_arrow_spawner.h"
#include "platform/app.h"
#include "platform/device.h"
#include "platform/headless/device.h"
#include "platform/headless/ui.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/registry.h"

namespace {

// Into the open world (past the game-objective panel that opens it, and the
// intro that keeps the walking controls off), into the car, and a checkpoint
// mission accepted (seed 15 makes the call offer one), as the default run does.
constexpr const char* kSetUp = R"(load-scene GamePlay
tap onGameObjectiveClose
wait 7
walk-to ParkedCar0
tap GetinBtn
wait 1
seed 15
wait 25
tap acceptButton
wait 2.5
)";
constexpr int kWarmFrames = 600;  // 10 s of driving before the count starts
// Clear of the lake, the jump, the parked cars, the speed cameras and the
// road: a steady frame, where no game event (and its allocations) happens.
constexpr platform::Vec3 kCircleStart{-90, 0, 60};
constexpr float kTownSpeed = 40;       // km/h: a circle some 10 m across
constexpr int kMeasuredFrames = 5400;  // 90 s: inside the mission's two minutes

struct Result {
  double meanMicros = 0, p99Micros = 0, allocationsPerFrame = 0;
  long long allocations = 0, frames = 0;
  int traffic = 0;
  int arrows = 0;
  bool ready = false;
};
enum Variant { kBusy, kNoArrows, kFortyCars, kNoTraffic, kVariants };
Result g_results[kVariants];

void measureFrames(benchmark::State& state, Variant variant) {
  Result& result = g_results[variant];
  bench::NullBuffer sink;
  std::ostream out(&sink);
  runner::Trace trace(out);
  platform::App app({&scenes::registry(), nullptr, 1});
  trace.attach(app);
  platform::headless::DeviceControl::setSystemMemorySize(8192);  // the top tier: 15 traffic cars
  app.loadSceneNow(0);
  runner::ScriptPlayer player(std::move(runner::parseScript(kSetUp).lines), nullptr);
  while (player.poll(app).kind == runner::Progress::Kind::Running) app.step();
  if (!player.finished()) {
    state.SkipWithError("the set-up script did not play through");
    trace.detach();
    return;
  }
  // Round and round in open ground inside the traffic loop, on full throttle
  // and full lock, the car held to town speed.
  platform::VehicleController* car = platform::VehicleRegistry::activePlayerVehicle.get();
  car->transform().setPositionAndRotation(kCircleStart, platform::Quat::identity());
  car->rigidbody()->velocity = {};
  car->maximumSpeed = kTownSpeed;
  platform::headless::pointerDown(*platform::findObject("Throttle"));
  platform::headless::pointerDown(*platform::findObject("Left"));
  platform::TrafficSpawner* traffic = nullptr;
  for (const auto& o : app.objects()) {
    if (auto* spawner = o->getComponent<platform::TrafficSpawner>()) traffic = spawner;
    if (auto* trail = o->getComponent<AdvancedCurvedPathArrowSpawner>()) {
      if (variant == kNoArrows) o->setActive(false);
      if (o->activeInHierarchy()) result.arrows += static_cast<int>(trail->spawnedArrows.size());
    }
  }
  if (variant == kFortyCars && traffic) traffic->maximumActiveVehicles = 40;
  if (variant == kNoTraffic && traffic) {
    traffic->maximumActiveVehicles = 0;
    for (const auto& c : traffic->vehicles())
      if (c) c->object().setActive(false);
  }
  for (int i = 0; i < kWarmFrames; ++i) app.step();

  std::vector<double> micros;
  micros.reserve(kMeasuredFrames);
  const long long before = bench::allocations();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app.step();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
  }
  const long long allocations = bench::allocations() - before;

  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double m : micros) sum += m;
  result.meanMicros = sum / static_cast<double>(micros.size());
  result.p99Micros = sorted[sorted.size() * 99 / 100];
  result.allocations = allocations;
  result.frames = static_cast<long long>(micros.size());
  result.allocationsPerFrame =
      static_cast<double>(allocations) / static_cast<double>(micros.size());
  if (traffic) result.traffic = traffic->activeVehicles();
  result.ready = true;
  state.counters["p99_us"] = result.p99Micros;
  state.counters["allocs_per_frame"] = result.allocationsPerFrame;
  state.counters["traffic_cars"] = result.traffic;
  state.counters["arrows"] = result.arrows;
  trace.detach();
}

// Registered in this order, which is the order they run in.
constexpr std::pair<const char*, Variant> kBenchmarks[] = {
    {"BM_GameplayFrame", kBusy},
    {"BM_GameplayFrameNoArrows", kNoArrows},
    {"BM_GameplayFrameFortyCars", kFortyCars},
    {"BM_GameplayFrameNoTraffic", kNoTraffic},
};

}  // namespace

int main(int argc, char** argv) {
  for (const auto& [name, variant] : kBenchmarks)
    benchmark::RegisterBenchmark(name, measureFrames, variant)
        ->Iterations(kMeasuredFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const Result& busy = g_results[kBusy];
  const Result& bare = g_results[kNoArrows];
  const Result& forty = g_results[kFortyCars];
  if (!busy.ready || !bare.ready || !forty.ready) return 0;
  std::printf(
      "\n%d arrows and %d traffic cars; %d arrows without the trail; %d cars in the busier "
      "traffic\n",
      busy.arrows, busy.traffic, bare.arrows, forty.traffic);
  // What a car costs, over the same frame without traffic: flat when the two agree.
  if (const Result& none = g_results[kNoTraffic];
      none.ready && busy.traffic > 0 && forty.traffic > 0)
    std::printf("traffic: %.3f us a car among %d, %.3f us among %d, over %.2f us without\n",
                (busy.meanMicros - none.meanMicros) / busy.traffic, busy.traffic,
                (forty.meanMicros - none.meanMicros) / forty.traffic, forty.traffic,
                none.meanMicros);
  std::printf(
      "gameplay_frame: mean %.2f us, p99 %.2f us, arrows/no-arrows %.2f, 40/15 cars %.2f, "
      "allocations %lld (targets <= 8, <= 15, <= 1.15, <= 1.6, 0)\n",
      busy.meanMicros, busy.p99Micros, busy.meanMicros / bare.meanMicros,
      forty.meanMicros / busy.meanMicros, busy.allocations + bare.allocations + forty.allocations);
  return 0;
}
