// What one frame costs with 10,000 components, beside plain loops of virtual
// calls (over components made one by one, and over contiguous ones), and
// whether a steady frame allocates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/recorder.h"
#include "platform/app.h"
#include "platform/object.h"

namespace {

constexpr int kComponents = 10000;
constexpr int kWarmFrames = 10;

struct Ticking : platform::Component {
  void update() override { ++ticks; }
  int ticks = 0;
};

struct Passive : platform::Component {};

struct Plain {
  virtual ~Plain() = default;
  virtual void tick() = 0;
};

struct PlainTicking : Plain {
  void tick() override { ++ticks; }
  int ticks = 0;
};

std::map<std::string, double> g_allocsPerFrame;

// A scene of kComponents objects with one component each.
template <class C>
struct BenchScene {
  BenchScene() {
    scenes.add("Bench", 0, [this] {
      for (int i = 0; i < kComponents; ++i)
        components.push_back(&platform::Object::create("o").addComponent<C>());
    });
    app.loadSceneNow(0);
    for (int i = 0; i < kWarmFrames; ++i) app.step();  // starts done, lists settled
  }
  platform::SceneRegistry scenes;
  std::vector<platform::Component*> components;
  platform::App app{{&scenes, nullptr, 1}};
};

template <class C>
void frame(benchmark::State& state, const char* name) {
  BenchScene<C> scene;
  const long long before = bench::allocations();
  for (auto _ : state) scene.app.step();
  g_allocsPerFrame[name] = bench::allocationsPerIteration(state, before);
  state.counters["components"] = kComponents;
}

void BM_FrameWithUpdates(benchmark::State& state) {
  frame<Ticking>(state, "BM_FrameWithUpdates");
}
void BM_FrameWithoutUpdates(benchmark::State& state) {
  frame<Passive>(state, "BM_FrameWithoutUpdates");
}

// Objects made one by one, as components are, and called through base
// pointers. Without the attribute GCC sees that every Plain here is a
// PlainTicking and turns the calls into a plain increment.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> owned;
  std::vector<Plain*> objects;
  for (int i = 0; i < kComponents; ++i) {
    owned.push_back(std::make_unique<PlainTicking>());
    objects.push_back(owned.back().get());
  }
  for (auto _ : state) {
    Plain* const* data = objects.data();
    benchmark::DoNotOptimize(data);
    for (int i = 0; i < kComponents; ++i) data[i]->tick();
    benchmark::ClobberMemory();
  }
  state.counters["components"] = kComponents;
}

// The bare loop: components side by side in one array.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
BM_ContiguousVirtualLoop(benchmark::State& state) {
  std::vector<PlainTicking> owned(kComponents);
  std::vector<Plain*> objects;
  for (auto& o : owned) objects.push_back(&o);
  for (auto _ : state) {
    Plain* const* data = objects.data();
    benchmark::DoNotOptimize(data);
    for (int i = 0; i < kComponents; ++i) data[i]->tick();
    benchmark::ClobberMemory();
  }
  state.counters["components"] = kComponents;
}

// The same virtual calls on the scene's own components, without the frame:
// what is left between this and a frame is the cost of the frame loop, and
// between this and the plain loop the cost of where components live.
__attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively"))) void
BM_SceneComponentsVirtualLoop(benchmark::State& state) {
  BenchScene<Ticking> scene;
  for (auto _ : state) {
    platform::Component* const* data = scene.components.data();
    benchmark::DoNotOptimize(data);
    for (int i = 0; i < kComponents; ++i) data[i]->update();
    benchmark::ClobberMemory();
  }
  state.counters["components"] = kComponents;
}

BENCHMARK(BM_ContiguousVirtualLoop);
BENCHMARK(BM_PlainVirtualLoop);
BENCHMARK(BM_SceneComponentsVirtualLoop);
BENCHMARK(BM_FrameWithUpdates);
BENCHMARK(BM_FrameWithoutUpdates);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::Recorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  const char* plain = "BM_PlainVirtualLoop";
  const char* direct = "BM_SceneComponentsVirtualLoop";
  const char* updates = "BM_FrameWithUpdates";
  if (!recorder.ratio(plain, plain)) return 0;
  std::printf("\n");
  for (const char* name : {updates, "BM_FrameWithoutUpdates"}) {
    if (const double r = recorder.ratio(name, plain))
      std::printf("%-29s / plain virtual loop: %5.2f   allocations per steady frame: %.2f\n", name,
                  r, g_allocsPerFrame[name]);
  }
  if (const double r = recorder.ratio(direct, plain)) {
    std::printf("%-29s / plain virtual loop: %5.2f   (where components live)\n", direct, r);
    if (const double f = recorder.ratio(updates, direct))
      std::printf("%-29s / %s: %5.2f   (the frame loop itself; target <= 1.15)\n", updates, direct,
                  f);
  }
  if (const double r = recorder.ratio(updates, "BM_ContiguousVirtualLoop"))
    std::printf("%-29s / contiguous loop:    %5.2f   (the frame beside the bare loop)\n", updates,
                r);
  return 0;
}
