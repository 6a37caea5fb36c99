// Whether the timed offer's countdown allocates in a steady frame: far from
// its end it only subtracts; in its last seconds it writes its text only when
// the whole-second figure changes, in place.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/alloc_counter.h"
#include "platform/app.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "scenes/registry.h"
#include "services/ingame_inapps.h"
#include "shell/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
double g_far = -1, g_near = -1;

IngameInapps* gamePlay(platform::App& app) {
  app.loadSceneNow(0);
  app.step(kFrame);
  platform::Prefs::setInt(world::kIntroCutsceneKey, 1);  // no intro cutscene to hold the countdown
  app.loadSceneNow(world::kGamePlayScene);
  for (int i = 0; i < 10; ++i) app.step(kFrame);
  return IngameInapps::Instance.get();
}

void run(benchmark::State& state, float start, float floor, double& perCall) {
  platform::App app({&scenes::registry(), nullptr, 1});
  IngameInapps* offers = gamePlay(app);
  if (!offers) {
    state.SkipWithError("no offer director");
    return;
  }
  offers->showOfferSwitch = true;  // as the holder's fetch-failed values leave it
  offers->inappTimer = start;
  offers->ShowTimerInapp();  // the text object holds a line before counting starts
  const long long before = bench::allocations();
  for (auto _ : state) {
    if (offers->inappTimer < floor) offers->inappTimer = start;
    offers->ShowTimerInapp();
  }
  perCall = bench::allocationsPerIteration(state, before);
  if (floor < IngameInapps::kCountdownShown && offers->OfferLoadingText->text().empty())
    state.SkipWithError("the countdown was held");
}

void BM_OfferCountdownFarFromItsEnd(benchmark::State& state) {
  run(state, 1e9f, 10, g_far);
}
void BM_OfferCountdownInItsLastSeconds(benchmark::State& state) {
  run(state, 5.4f, 0.5f, g_near);
}

BENCHMARK(BM_OfferCountdownFarFromItsEnd);
BENCHMARK(BM_OfferCountdownInItsLastSeconds);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf(
      "\nallocations per countdown frame: %.3f far from its end, %.3f in its last 5.5 s "
      "(target 0)\n",
      g_far, g_near);
  return 0;
}
