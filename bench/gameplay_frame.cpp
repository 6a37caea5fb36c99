// A busy gameplay frame, as the runner plays one: the open world with the
// top tier's 15 traffic cars, the player's car driven round and round, a
// checkpoint mission running with its HUD, and the runner's trace attached.
// Each App::step is timed on its own over a long run; the heap allocations of
// the measured frames are counted (operator new and malloc alike).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <vector>

#include "app/runner.h"
#include "app/script.h"
#include "bench/alloc_counter.h"
#include "platform/app.h"
#include "platform/device.h"
#include "platform/physics.h"
#include "platform/traffic.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "scenes/registry.h"

namespace {

// Into the open world, into the car, and a checkpoint mission accepted (seed
// 15 makes the call offer one), as the default run does.
constexpr const char* kSetUp = R"(load-scene GamePlay
wait 1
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

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Result {
  double meanMicros = 0, p99Micros = 0, allocationsPerFrame = 0;
  long long allocations = 0, frames = 0;
  int traffic = 0;
  bool ready = false;
};
Result g_result;

void BM_GameplayFrame(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  runner::Trace trace(out);
  platform::App app({&scenes::registry(), nullptr, 1});
  trace.attach(app);
  platform::Device::setSystemMemorySize(8192);  // the top tier: 15 traffic cars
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
  platform::pointerDown(*platform::findObject("Throttle"));
  platform::pointerDown(*platform::findObject("Left"));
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
  g_result.meanMicros = sum / static_cast<double>(micros.size());
  g_result.p99Micros = sorted[sorted.size() * 99 / 100];
  g_result.allocations = allocations;
  g_result.frames = static_cast<long long>(micros.size());
  g_result.allocationsPerFrame =
      static_cast<double>(allocations) / static_cast<double>(micros.size());
  for (const auto& o : app.objects())
    if (auto* spawner = o->getComponent<platform::TrafficSpawner>())
      g_result.traffic = spawner->activeVehicles();
  g_result.ready = true;
  state.counters["p99_us"] = g_result.p99Micros;
  state.counters["allocs_per_frame"] = g_result.allocationsPerFrame;
  state.counters["traffic_cars"] = g_result.traffic;
  trace.detach();
}

BENCHMARK(BM_GameplayFrame)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_result.ready) return 0;
  std::printf(
      "\ngameplay frame: mean %.2f us (target <= 8), p99 %.2f us; %lld heap allocations in "
      "%lld frames (target 0); %d traffic cars\n",
      g_result.meanMicros, g_result.p99Micros, g_result.allocations, g_result.frames,
      g_result.traffic);
  return 0;
}
